/*
 * Keeps one pixmap for layers whose pixels, pixel ratio and awaited pictures are equal. pixmapOf()
 * looks a drawing up by hash and hands out a Hold, either on a matching entry or on a new one
 * charged to the budget. Holds own the entries, while the index has plain pointers. An entry
 * leaves the index when its last Hold goes, when the budget lets it go or when the pool ends; in
 * the last two cases remaining Holds see a null pixmap.
 */
#include "View/Widgets/SharedLayerPixmaps.h"

#include "View/Utility/Images/PixmapBudget.h"

#include <QHash>

#include <algorithm>
#include <utility>

// Shared from itself because the index stores raw pointers, from which a lookup must make another
// owner.
struct SharedLayerPixmaps::Entry : std::enable_shared_from_this<Entry>
{
    // Null once the pixmap was let go (or the pool went).
    SharedLayerPixmaps* pool = nullptr;
    std::size_t hash = 0;
    QPixmap pixmap;
    // Its books in the pool, while kept.
    PixmapPool::Slot slot;
    // Let go of to let a frame fit: made at half the resolution next time.
    bool lowered = false;
    // The pictures it waits for (sorted identities).
    std::vector<const void*> waits;
};

namespace {

// Hashes line by line, chaining the result as the next seed, and leaves out the padding at a
// line's end, whose content is not defined. A 24-bit image 3 pixels wide has 9 bytes of pixels in
// a 12-byte line.
std::size_t hashOf(const QImage& image)
{
    std::size_t hash = qHash(image.width()) ^ qHash(image.height() * 31 + int(image.format()));
    const auto lineBytes = std::size_t(image.width()) * std::size_t(image.depth()) / 8;
    for (int y = 0; y < image.height(); ++y)
        hash = qHashBits(image.constScanLine(y), lineBytes, uint(hash));
    return hash;
}

std::size_t bytesOf(const QPixmap& pixmap)
{
    return std::size_t(pixmap.width()) * std::size_t(pixmap.height()) * std::size_t(pixmap.depth()) / 8;
}

} // namespace

SharedLayerPixmaps::SharedLayerPixmaps(PixmapBudget& budget) : PixmapPool(budget) {}

SharedLayerPixmaps::~SharedLayerPixmaps()
{
    // drop() erases the entry from the index, which ends the loop. It also clears the entry's pool
    // pointer, so Holds that outlive the pool do not call into it.
    while (!m_byHash.empty())
        drop(*m_byHash.begin()->second, true);
}

SharedLayerPixmaps& SharedLayerPixmaps::current()
{
    return PixmapBudget::current().pool<SharedLayerPixmaps>();
}

void SharedLayerPixmaps::drop(Entry& entry, bool giveBackSlot)
{
    const auto [first, last] = m_byHash.equal_range(entry.hash);
    // Different drawings can share a hash, so the entry is found by its address.
    const auto indexed = std::find_if(first, last, [&entry](const auto& item) { return item.second == &entry; });
    if (indexed != last)
        m_byHash.erase(indexed);
    if (giveBackSlot)
        giveBack(entry.slot);
    entry.pixmap = QPixmap();
    entry.pool = nullptr;
}

void SharedLayerPixmaps::letGo(const Charge& charge, bool lowered)
{
    // The charge carries no hash, so the whole index is searched for the slot it belongs to.
    const auto kept = std::find_if(m_byHash.begin(), m_byHash.end(),
                                   [&charge](const auto& item) { return &*item.second->slot == &charge; });
    if (kept == m_byHash.end())
        return;
    Entry& entry = *kept->second;
    // Stays readable through wasLowered() after the drop, as Holds keep the entry alive.
    entry.lowered = lowered;
    drop(entry, false);
}

SharedLayerPixmaps::Hold SharedLayerPixmaps::pixmapOf(QImage image, double resolution, std::vector<const void*> waits)
{
    Hold hold;
    // Sorted and without duplicates, so the waits {b, a, b} and {a, b} find the same entry.
    std::sort(waits.begin(), waits.end());
    waits.erase(std::unique(waits.begin(), waits.end()), waits.end());
    std::size_t hash = hashOf(image);
    for (const void* wait : waits)
        hash = qHash(quintptr(wait), uint(hash)) ^ (hash << 1);
    const auto [first, last] = m_byHash.equal_range(hash);
    for (auto kept = first; kept != last; ++kept) {
        Entry& entry = *kept->second;
        // An equal hash is no proof of equality. The cheap comparisons come first, since the last
        // one turns the pixmap back into an image.
        if (entry.waits == waits && entry.pixmap.devicePixelRatio() == image.devicePixelRatio()
            && entry.pixmap.toImage() == image) {
            hold.m_entry = entry.shared_from_this();
            hold.use();
            return hold;
        }
    }
    // Room for the new drawing: the pixmaps (layers and pictures) used least
    // recently go first. Kept premultiplied even when opaque: the format is
    // fixed, never converted at paint.
    auto entry = std::make_shared<Entry>();
    Entry* const made = entry.get();
    entry->pool = this;
    entry->hash = hash;
    entry->waits = std::move(waits);
    // Must come before the image is moved from, because its size is read here.
    entry->slot = admit(std::size_t(image.sizeInBytes()), resolution);
    entry->pixmap = QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
    m_byHash.emplace(hash, made);
    hold.m_entry = std::move(entry);
    return hold;
}

std::size_t SharedLayerPixmaps::keptBytes() const
{
    // A pixmap shared by several Holds counts once.
    std::size_t bytes = 0;
    for (const auto& [hash, entry] : m_byHash)
        bytes += bytesOf(entry->pixmap);
    return bytes;
}

// ---- Hold ----

SharedLayerPixmaps::Hold& SharedLayerPixmaps::Hold::operator=(const Hold& other)
{
    // Releasing first on self-assignment could drop the very pixmap to be kept.
    if (m_entry != other.m_entry) {
        release();
        m_entry = other.m_entry;
    }
    return *this;
}

SharedLayerPixmaps::Hold& SharedLayerPixmaps::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        release();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

SharedLayerPixmaps::Hold::~Hold()
{
    release();
}

void SharedLayerPixmaps::Hold::release()
{
    // Moving the owner into a local empties this Hold and keeps the entry alive while drop() works
    // on it.
    const std::shared_ptr<Entry> entry = std::move(m_entry);
    // No layer holds the pixmap any more (the local copy is the last).
    if (entry && entry.use_count() == 1 && entry->pool)
        entry->pool->drop(*entry, true);
}

bool SharedLayerPixmaps::Hold::isKept() const
{
    return m_entry && m_entry->pool;
}

const QPixmap& SharedLayerPixmaps::Hold::pixmap() const
{
    // Gives an empty Hold something to return by reference.
    static const QPixmap none;
    return m_entry ? m_entry->pixmap : none;
}

bool SharedLayerPixmaps::Hold::wasLowered() const
{
    return m_entry && m_entry->lowered;
}

void SharedLayerPixmaps::Hold::use() const
{
    // An entry already let go has no pool in which to mark its use.
    if (m_entry && m_entry->pool)
        m_entry->pool->touch(m_entry->slot);
}
