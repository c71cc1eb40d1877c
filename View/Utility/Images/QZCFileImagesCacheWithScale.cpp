#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"

#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/ResourceImagesCache.h"

#include <algorithm>
#include <new>

namespace {

std::size_t bytesOf(const QPixmap& pixmap)
{
    return pixmap.isNull() ? 0
                           : std::size_t(pixmap.width()) * std::size_t(pixmap.height()) * std::size_t(pixmap.depth()) / 8;
}

} // namespace

QZCFileImagesCacheWithScale& QZCFileImagesCacheWithScale::instance()
{
    return PixmapBudget::current().pool<QZCFileImagesCacheWithScale>();
}

QZCFileImagesCacheWithScale::QZCFileImagesCacheWithScale(PixmapBudget& budget) : PixmapPool(budget)
{
    m_state->cache = this;
}

QZCFileImagesCacheWithScale::~QZCFileImagesCacheWithScale()
{
    clear();
    m_state->cache = nullptr;
}

QPixmap QZCFileImagesCacheWithScale::sourcePicture(const std::string& imageType, int imageId)
{
    if (imageType == "ID_RESSTR_LISTS_IMAGETYPE_PRESET") {
        const QPixmap* preset = ResourceImagesCache::instance().presetPixmap(imageId);
        return preset ? *preset : QPixmap();
    }
    return QPixmap();
}

void QZCFileImagesCacheWithScale::forget(Entries::iterator entry)
{
    giveBack(entry->second.slot);
    m_state->entries.erase(entry);
}

void QZCFileImagesCacheWithScale::drop(Entries::iterator entry)
{
    const std::shared_ptr<ScaledPixmapRef::Lease> lease = entry->second.lease.lock();
    forget(entry);
    if (lease)
        lease->drop();
}

void QZCFileImagesCacheWithScale::lostToBudget(const Key& key, bool lowered)
{
    const auto entry = m_state->entries.find(key);
    if (entry == m_state->entries.end())
        return;
    const std::shared_ptr<ScaledPixmapRef::Lease> lease = entry->second.lease.lock();
    // The budget gave its bytes back already.
    m_state->entries.erase(entry);
    if (lease)
        lease->drop(lowered);
}

std::function<void(const ScaledPixmapRef::Lease*)> QZCFileImagesCacheWithScale::releaser(const Key& key) const
{
    std::weak_ptr<State> state = m_state;
    return [state, key](const ScaledPixmapRef::Lease* lease) {
        const std::shared_ptr<State> held = state.lock();
        if (!held || !held->cache)
            return;
        const auto found = held->entries.find(key);
        if (found != held->entries.end() && found->second.identity == lease)
            held->cache->forget(found);
    };
}

std::size_t QZCFileImagesCacheWithScale::keptBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [key, entry] : m_state->entries) {
        if (const std::shared_ptr<ScaledPixmapRef::Lease> lease = entry.lease.lock(); lease && lease->object())
            bytes += bytesOf(lease->object()->pixmap());
    }
    return bytes;
}

ScaledPixmapRef QZCFileImagesCacheWithScale::scaledPixmap(const std::string& imageType, int imageId,
                                                          int aspectRatioMode, int width, int height,
                                                          const QRect& part, double resolution)
{
    Entries& entries = m_state->entries;
    const QRect kept = part.isEmpty() ? QRect() : part;
    const Key key {imageType, imageId, aspectRatioMode, width, height, kept.x(), kept.y(), kept.width(), kept.height()};
    const auto found = entries.find(key);
    if (found != entries.end()) {
        if (std::shared_ptr<ScaledPixmapRef::Lease> lease = found->second.lease.lock(); lease && lease->object()) {
            touch(found->second.slot);
            return ScaledPixmapRef(lease);
        }
    }
    const auto mode = static_cast<Qt::AspectRatioMode>(std::clamp(aspectRatioMode, 0, 2));
    QPixmap scaled;
    ++m_decodes;
    if (imageType == "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS") {
        // Room first, for the picture about to be decoded at the shown size:
        // what the budget lets go of is gone before the new picture is made.
        const QSize declared = QZCFileImagesCache::instance().imageSize(imageId);
        if (declared.isValid()) {
            const QSize shown = kept.isEmpty() ? declared.scaled(std::max(width, 1), std::max(height, 1), mode)
                                               : kept.size();
            makeRoom(std::size_t(shown.width()) * std::size_t(shown.height()) * 4);
            scaled = QZCFileImagesCache::instance().scaledPixmap(imageId, QSize(width, height), mode, kept);
        }
    } else {
        const QPixmap source = sourcePicture(imageType, imageId);
        try {
            scaled = source.isNull() ? QPixmap() : source.scaled(width, height, mode, Qt::SmoothTransformation);
            if (!kept.isEmpty() && !scaled.isNull())
                scaled = scaled.copy(kept);
        } catch (const std::bad_alloc&) {
            scaled = QPixmap();
        }
    }
    if (const auto stale = entries.find(key); stale != entries.end())
        forget(stale);
    auto lease = std::make_shared<ScaledPixmapRef::Lease>(std::make_unique<QPixmapObject>(scaled), releaser(key));
    const Slot slot = admit(bytesOf(scaled), resolution, [this, key](bool lowered) { lostToBudget(key, lowered); });
    entries[key] = Entry {lease, lease.get(), slot};
    return ScaledPixmapRef(lease);
}

void QZCFileImagesCacheWithScale::removeImages(const std::vector<int>& imageIds)
{
    QZCFileImagesCache::instance().removeImages(imageIds);
    Entries& entries = m_state->entries;
    for (const int id : imageIds) {
        for (auto it = entries.begin(); it != entries.end();) {
            const auto next = std::next(it);
            if (it->first.imageId == id)
                drop(it);
            it = next;
        }
    }
}

void QZCFileImagesCacheWithScale::clear()
{
    Entries& entries = m_state->entries;
    while (!entries.empty())
        drop(entries.begin());
}
