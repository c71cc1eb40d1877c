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
// to read or wait on. The header gives every record type the log copies, for
// the callers' all<Record>, last<Record> and waitForRecord<Record>.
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

    void messageReceived(ReceiveData* data) override;

    std::vector<Entry> entries() const;
    void clear();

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

    int count(std::int32_t kind) const;

    // The addresses of the records after the first `from`, in order.
    std::vector<std::string> addresses(std::size_t from = 0) const;

    bool waitFor(const std::function<bool(const std::vector<Entry>&)>& wanted,
                 std::chrono::milliseconds patience = kPatience) const;
    bool waitForKind(std::int32_t kind, std::chrono::milliseconds patience = kPatience) const;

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
    static std::shared_ptr<const ReceiveData> copyOf(const ReceiveData& data);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Entry> m_entries;
};
