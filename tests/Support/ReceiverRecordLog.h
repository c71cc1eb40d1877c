#pragma once

#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/ReceiveData/AlbumArtReceiveData.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/ReceiveData/SjInputReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Keeps a copy of every record a device reports (album-art images
// copied too, since their bytes belong to the device), for the test thread
// to read or wait on.
class ReceiverRecordLog : public TRLN_Communications::IDeviceDelegate
{
public:
    using ReceiveData = TRLN_Communications::ReceiveData;

    struct Entry
    {
        std::shared_ptr<const ReceiveData> record;
        std::vector<std::uint8_t> image; // album art only
    };

    // Only a safety net against hanging; nothing asserts how long anything took.
    static constexpr std::chrono::milliseconds kPatience{10000};

    void messageReceived(ReceiveData* data) override
    {
        Entry entry{copyOf(*data), {}};
        if (const auto* art = dynamic_cast<const TRLN_Communications::AlbumArtReceiveData*>(data)) {
            if (art->imageData != nullptr)
                entry.image.assign(art->imageData, art->imageData + art->imageSize);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(std::move(entry));
        m_changed.notify_all();
    }

    std::vector<Entry> entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

    // Every record of that type, optionally only those for one address.
    template <class Record>
    std::vector<std::shared_ptr<const Record>> all(const std::string& address = std::string()) const
    {
        std::vector<std::shared_ptr<const Record>> found;
        for (const Entry& entry : entries()) {
            auto record = std::dynamic_pointer_cast<const Record>(entry.record);
            if (record && (address.empty() || record->address == address))
                found.push_back(record);
        }
        return found;
    }

    template <class Record>
    std::shared_ptr<const Record> last(const std::string& address) const
    {
        const auto found = all<Record>(address);
        return found.empty() ? nullptr : found.back();
    }

    int count(std::int32_t kind) const
    {
        int n = 0;
        for (const Entry& entry : entries())
            n += entry.record->kind == kind;
        return n;
    }

    // The addresses of the records after the first `from`, in order.
    std::vector<std::string> addresses(std::size_t from = 0) const
    {
        std::vector<std::string> found;
        const auto list = entries();
        for (std::size_t i = from; i < list.size(); ++i)
            found.push_back(list[i].record->address);
        return found;
    }

    bool waitFor(const std::function<bool(const std::vector<Entry>&)>& wanted,
                 std::chrono::milliseconds patience = kPatience) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] { return wanted(m_entries); });
    }

    bool waitForKind(std::int32_t kind, std::chrono::milliseconds patience = kPatience) const
    {
        return waitFor(
            [kind](const std::vector<Entry>& list) {
                for (const Entry& entry : list) {
                    if (entry.record->kind == kind)
                        return true;
                }
                return false;
            },
            patience);
    }

    // Waits for a record of that type and address that passes the test.
    template <class Record>
    std::shared_ptr<const Record> waitForRecord(const std::string& address,
                                                const std::function<bool(const Record&)>& test = nullptr,
                                                std::chrono::milliseconds patience = kPatience) const
    {
        std::shared_ptr<const Record> match;
        waitFor(
            [&](const std::vector<Entry>& list) {
                for (const Entry& entry : list) {
                    auto record = std::dynamic_pointer_cast<const Record>(entry.record);
                    if (record && record->address == address && (!test || test(*record)))
                        match = record;
                }
                return match != nullptr;
            },
            patience);
        return match;
    }

private:
    static std::shared_ptr<const ReceiveData> copyOf(const ReceiveData& data)
    {
        using namespace TRLN_Communications;
        if (const auto* r = dynamic_cast<const NormalReceiveData*>(&data))
            return std::make_shared<NormalReceiveData>(*r);
        if (const auto* r = dynamic_cast<const SjInputReceiveData*>(&data))
            return std::make_shared<SjInputReceiveData>(*r);
        if (const auto* r = dynamic_cast<const PlayInfoReceiveData*>(&data))
            return std::make_shared<PlayInfoReceiveData>(*r);
        if (const auto* r = dynamic_cast<const TransportReceiveData*>(&data))
            return std::make_shared<TransportReceiveData>(*r);
        if (const auto* r = dynamic_cast<const ListInfoReceiveData*>(&data))
            return std::make_shared<ListInfoReceiveData>(*r);
        if (const auto* r = dynamic_cast<const ZKListReceiveData*>(&data))
            return std::make_shared<ZKListReceiveData>(*r);
        if (const auto* r = dynamic_cast<const AlbumArtReceiveData*>(&data))
            return std::make_shared<AlbumArtReceiveData>(r->ipAddress, r->address, r->kind, r->deviceId, r->hasImage,
                                                         nullptr, r->imageSize);
        return std::make_shared<ReceiveData>(data);
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Entry> m_entries;
};
