/*
 * Copies each reported record by its concrete type, appends it under a mutex and wakes the waiting
 * threads. Most readers work on a snapshot from entries(), while waitFor() tests the live list
 * with the mutex held. A predicate given to it must therefore not call back into the log, which
 * would lock the same mutex again.
 */
#include "tests/Support/ReceiverRecordLog.h"

void ReceiverRecordLog::messageReceived(ReceiveData* data)
{
    // The record and its image are copied before the lock is taken, so the reporting thread holds
    // it only for the append.
    Entry entry{copyOf(*data), {}};
    if (const auto* art = dynamic_cast<const TRLN_Communications::AlbumArtReceiveData*>(data)) {
        if (art->imageData != nullptr)
            entry.image.assign(art->imageData, art->imageData + art->imageSize);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(std::move(entry));
    m_changed.notify_all();
}

// The list is copied but the records are shared, so a snapshot stays usable after clear().
std::vector<ReceiverRecordLog::Entry> ReceiverRecordLog::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

// Positions start again at 0 afterwards, so a `from` kept for addresses() no longer fits.
void ReceiverRecordLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

int ReceiverRecordLog::count(std::int32_t kind) const
{
    int n = 0;
    for (const Entry& entry : entries())
        n += entry.record->kind == kind;
    return n;
}

std::vector<std::string> ReceiverRecordLog::addresses(std::size_t from) const
{
    std::vector<std::string> found;
    const auto list = entries();
    // A `from` at or past the end gives an empty result.
    for (std::size_t i = from; i < list.size(); ++i)
        found.push_back(list[i].record->address);
    return found;
}

bool ReceiverRecordLog::waitFor(const std::function<bool(const std::vector<Entry>&)>& wanted,
                                std::chrono::milliseconds patience) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate runs before the first sleep, so a record that arrived earlier counts too, and
    // once more at the timeout, whose result is returned.
    return m_changed.wait_for(lock, patience, [&] { return wanted(m_entries); });
}

bool ReceiverRecordLog::waitForKind(std::int32_t kind, std::chrono::milliseconds patience) const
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

// A type without a branch here is cut down to a plain ReceiveData, and the casts in all<Record>()
// and waitForRecord<Record>() then no longer find it.
std::shared_ptr<const ReceiverRecordLog::ReceiveData> ReceiverRecordLog::copyOf(const ReceiveData& data)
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
    // The copy gets a null image pointer but keeps imageSize; the bytes themselves are in
    // Entry::image.
    if (const auto* r = dynamic_cast<const AlbumArtReceiveData*>(&data))
        return std::make_shared<AlbumArtReceiveData>(r->ipAddress, r->address, r->kind, r->deviceId, r->hasImage,
                                                     nullptr, r->imageSize);
    return std::make_shared<ReceiveData>(data);
}
