#include "View/Widgets/SharedLayerPixmaps.h"

#include "View/Utility/Images/PixmapBudget.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

struct SharedLayerPixmaps::Entry
{
    std::size_t hash = 0;
    QPixmap pixmap;
    std::size_t bytes = 0;
    int holds = 0;
    // When it was last painted (PixmapBudget's clock).
    std::uint64_t used = 0;
    // Taken back by the budget: the entry stays, without its pixmap, until
    // its last hold is let go.
    bool dropped = false;
    // Its place in the kept list or, once dropped, in the dropped one.
    std::list<Entry>::iterator self;
};

struct SharedLayerPixmaps::Pool : PixmapBudget::Pool
{
    std::optional<std::uint64_t> oldestUse() const override
    {
        return kept.empty() ? std::nullopt : std::optional<std::uint64_t>(kept.back().used);
    }
    void dropOldest() override { drop(kept.back()); }

    // The kept pixmaps, the one used most recently first.
    std::list<Entry> kept;
    // Entries the budget took back that layers still hold.
    std::list<Entry> dropped;
    std::unordered_multimap<std::size_t, Entry*> byHash;
    std::size_t keptBytes = 0;
};

namespace {

std::size_t hashOf(const QImage& image)
{
    std::size_t hash = qHash(image.width()) ^ qHash(image.height() * 31 + int(image.format()));
    const auto lineBytes = std::size_t(image.width()) * std::size_t(image.depth()) / 8;
    for (int y = 0; y < image.height(); ++y)
        hash = qHashBits(image.constScanLine(y), lineBytes, uint(hash));
    return hash;
}

} // namespace

SharedLayerPixmaps::Pool& SharedLayerPixmaps::pool()
{
    static Pool* const kept = [] {
        qAddPostRoutine([] {
            Pool& shared = pool();
            while (!shared.kept.empty())
                drop(shared.kept.back());
        });
        auto* const made = new Pool;
        PixmapBudget::enrol(*made);
        return made;
    }();
    return *kept;
}

void SharedLayerPixmaps::drop(Entry& entry)
{
    Pool& shared = pool();
    const auto [first, last] = shared.byHash.equal_range(entry.hash);
    const auto indexed = std::find_if(first, last, [&entry](const auto& item) { return item.second == &entry; });
    if (indexed != last)
        shared.byHash.erase(indexed);
    shared.keptBytes -= entry.bytes;
    PixmapBudget::release(entry.bytes);
    entry.pixmap = QPixmap();
    entry.dropped = true;
    if (entry.holds == 0)
        shared.kept.erase(entry.self);
    else
        shared.dropped.splice(shared.dropped.end(), shared.kept, entry.self);
}

SharedLayerPixmaps::Hold SharedLayerPixmaps::pixmapOf(QImage image)
{
    Pool& shared = pool();
    Hold hold;
    const std::size_t hash = hashOf(image);
    const auto [first, last] = shared.byHash.equal_range(hash);
    for (auto kept = first; kept != last; ++kept) {
        Entry& entry = *kept->second;
        if (entry.pixmap.devicePixelRatio() == image.devicePixelRatio() && entry.pixmap.toImage() == image) {
            hold.m_entry = &entry;
            ++entry.holds;
            hold.use();
            return hold;
        }
    }
    // Room for the new drawing: the pixmaps (layers and pictures) used least
    // recently go first.
    const auto bytes = std::size_t(image.sizeInBytes());
    PixmapBudget::makeRoom(bytes);
    // Kept premultiplied even when opaque: the format is fixed, never
    // converted at paint.
    shared.kept.emplace_front();
    Entry& entry = shared.kept.front();
    entry.self = shared.kept.begin();
    entry.hash = hash;
    entry.pixmap = QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
    entry.bytes = bytes;
    entry.holds = 1;
    entry.used = PixmapBudget::stamp();
    shared.keptBytes += bytes;
    PixmapBudget::charge(bytes);
    shared.byHash.emplace(hash, &entry);
    hold.m_entry = &entry;
    return hold;
}

std::size_t SharedLayerPixmaps::kept()
{
    return pool().kept.size();
}

std::size_t SharedLayerPixmaps::keptBytes()
{
    return pool().keptBytes;
}

std::size_t SharedLayerPixmaps::budget()
{
    return PixmapBudget::budget();
}

void SharedLayerPixmaps::setBudget(std::size_t bytes)
{
    PixmapBudget::setBudget(bytes);
}

// ---- Hold ----

SharedLayerPixmaps::Hold::Hold(const Hold& other) : m_entry(other.m_entry)
{
    if (m_entry)
        ++m_entry->holds;
}

SharedLayerPixmaps::Hold::Hold(Hold&& other) noexcept : m_entry(std::exchange(other.m_entry, nullptr)) {}

SharedLayerPixmaps::Hold& SharedLayerPixmaps::Hold::operator=(Hold other) noexcept
{
    std::swap(m_entry, other.m_entry);
    return *this;
}

SharedLayerPixmaps::Hold::~Hold()
{
    release();
}

void SharedLayerPixmaps::Hold::release()
{
    Entry* const entry = std::exchange(m_entry, nullptr);
    if (!entry || --entry->holds > 0)
        return;
    Pool& shared = pool();
    if (entry->dropped) {
        shared.dropped.erase(entry->self);
        return;
    }
    // No layer holds the pixmap any more.
    drop(*entry);
}

bool SharedLayerPixmaps::Hold::isKept() const
{
    return m_entry && !m_entry->dropped;
}

const QPixmap& SharedLayerPixmaps::Hold::pixmap() const
{
    static const QPixmap none;
    return m_entry ? m_entry->pixmap : none;
}

void SharedLayerPixmaps::Hold::use() const
{
    if (!m_entry || m_entry->dropped)
        return;
    m_entry->used = PixmapBudget::stamp();
    std::list<Entry>& kept = pool().kept;
    if (kept.begin() != m_entry->self)
        kept.splice(kept.begin(), kept, m_entry->self);
}
