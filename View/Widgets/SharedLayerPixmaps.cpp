#include "View/Widgets/SharedLayerPixmaps.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <list>
#include <unordered_map>
#include <utility>

struct SharedLayerPixmaps::Entry
{
    std::size_t hash = 0;
    QPixmap pixmap;
    std::size_t bytes = 0;
    int holds = 0;
    // Taken back by the budget: the entry stays, without its pixmap, until
    // its last hold is let go.
    bool dropped = false;
    // Its place in the kept list or, once dropped, in the dropped one.
    std::list<Entry>::iterator self;
};

struct SharedLayerPixmaps::Pool
{
    // The kept pixmaps, the one used most recently first.
    std::list<Entry> kept;
    // Entries the budget took back that layers still hold.
    std::list<Entry> dropped;
    std::unordered_multimap<std::size_t, Entry*> byHash;
    std::size_t keptBytes = 0;
    // Set by tests; 0 for the screens' budget.
    std::size_t budget = 0;
};

namespace {

constexpr std::size_t budgetFloor = std::size_t(64) << 20;
constexpr std::size_t screensKept = 4;

std::size_t hashOf(const QImage& image)
{
    std::size_t hash = qHash(image.width()) ^ qHash(image.height() * 31 + int(image.format()));
    const auto lineBytes = std::size_t(image.width()) * std::size_t(image.depth()) / 8;
    for (int y = 0; y < image.height(); ++y)
        hash = qHashBits(image.constScanLine(y), lineBytes, uint(hash));
    return hash;
}

// The budget of the screens: asked for each new drawing, so that it follows
// a screen plugged in or changed.
std::size_t screensBudget()
{
    std::size_t largest = 0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QSizeF pixels = QSizeF(screen->size()) * screen->devicePixelRatio();
            largest = std::max(largest, std::size_t(pixels.width()) * std::size_t(pixels.height()));
        }
    }
    return std::max(budgetFloor, screensKept * largest * 4);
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
        return new Pool;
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
    // Room for the new drawing: the pixmaps used least recently go first.
    const auto bytes = std::size_t(image.sizeInBytes());
    const std::size_t allowed = budget();
    while (!shared.kept.empty() && shared.keptBytes + bytes > allowed)
        drop(shared.kept.back());
    // Kept premultiplied even when opaque: the format is fixed, never
    // converted at paint.
    shared.kept.emplace_front();
    Entry& entry = shared.kept.front();
    entry.self = shared.kept.begin();
    entry.hash = hash;
    entry.pixmap = QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
    entry.bytes = bytes;
    entry.holds = 1;
    shared.keptBytes += bytes;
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
    const std::size_t set = pool().budget;
    return set ? set : screensBudget();
}

void SharedLayerPixmaps::setBudget(std::size_t bytes)
{
    pool().budget = bytes;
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
    std::list<Entry>& kept = pool().kept;
    if (kept.begin() != m_entry->self)
        kept.splice(kept.begin(), kept, m_entry->self);
}
