#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"

#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/ResourceImagesCache.h"

#include <algorithm>
#include <new>

QZCFileImagesCacheWithScale& QZCFileImagesCacheWithScale::instance()
{
    static QZCFileImagesCacheWithScale cache;
    return cache;
}

QZCFileImagesCacheWithScale::QZCFileImagesCacheWithScale()
{
    PixmapBudget::enrol(*this);
}

QZCFileImagesCacheWithScale::~QZCFileImagesCacheWithScale()
{
    PixmapBudget::leave(*this);
}

QPixmap QZCFileImagesCacheWithScale::sourcePicture(const std::string& imageType, int imageId)
{
    if (imageType == "ID_RESSTR_LISTS_IMAGETYPE_PRESET") {
        const QPixmap* preset = ResourceImagesCache::instance().presetPixmap(imageId);
        return preset ? *preset : QPixmap();
    }
    return QPixmap();
}

void QZCFileImagesCacheWithScale::forget(State& state, Entries::iterator entry)
{
    state.keptBytes -= entry->second.bytes;
    PixmapBudget::release(entry->second.bytes);
    state.byUse.erase(entry->second.byUse);
    state.entries.erase(entry);
}

void QZCFileImagesCacheWithScale::drop(Entries::iterator entry)
{
    const std::shared_ptr<ScaledPixmapRef::Lease> lease = entry->second.lease.lock();
    forget(*m_state, entry);
    if (lease)
        lease->drop();
}

std::function<void(const ScaledPixmapRef::Lease*)> QZCFileImagesCacheWithScale::releaser(const Key& key) const
{
    std::weak_ptr<State> state = m_state;
    return [state, key](const ScaledPixmapRef::Lease* lease) {
        const std::shared_ptr<State> held = state.lock();
        if (!held)
            return;
        const auto found = held->entries.find(key);
        if (found != held->entries.end() && found->second.identity == lease)
            forget(*held, found);
    };
}

std::optional<std::uint64_t> QZCFileImagesCacheWithScale::oldestUse() const
{
    if (m_state->byUse.empty())
        return std::nullopt;
    return m_state->entries.at(m_state->byUse.back()).used;
}

void QZCFileImagesCacheWithScale::dropOldest()
{
    drop(m_state->entries.find(m_state->byUse.back()));
}

ScaledPixmapRef QZCFileImagesCacheWithScale::scaledPixmap(const std::string& imageType, int imageId,
                                                          int aspectRatioMode, int width, int height)
{
    State& state = *m_state;
    const Key key {imageType, imageId, aspectRatioMode, width, height};
    const auto found = state.entries.find(key);
    if (found != state.entries.end()) {
        if (std::shared_ptr<ScaledPixmapRef::Lease> lease = found->second.lease.lock(); lease && lease->object()) {
            found->second.used = PixmapBudget::stamp();
            state.byUse.splice(state.byUse.begin(), state.byUse, found->second.byUse);
            return ScaledPixmapRef(lease);
        }
    }
    const auto mode = static_cast<Qt::AspectRatioMode>(std::clamp(aspectRatioMode, 0, 2));
    QPixmap scaled;
    if (imageType == "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS") {
        // Room first, for the picture about to be decoded at the shown size:
        // what the budget lets go of is gone before the new picture is made.
        const QSize declared = QZCFileImagesCache::instance().imageSize(imageId);
        if (declared.isValid()) {
            const QSize shown = declared.scaled(std::max(width, 1), std::max(height, 1), mode);
            PixmapBudget::makeRoom(std::size_t(shown.width()) * std::size_t(shown.height()) * 4);
            scaled = QZCFileImagesCache::instance().scaledPixmap(imageId, QSize(width, height), mode);
        }
    } else {
        const QPixmap source = sourcePicture(imageType, imageId);
        try {
            scaled = source.isNull() ? QPixmap() : source.scaled(width, height, mode, Qt::SmoothTransformation);
        } catch (const std::bad_alloc&) {
            scaled = QPixmap();
        }
    }
    const std::size_t bytes =
        scaled.isNull() ? 0 : std::size_t(scaled.width()) * std::size_t(scaled.height()) * std::size_t(scaled.depth()) / 8;
    PixmapBudget::makeRoom(bytes);
    if (const auto stale = state.entries.find(key); stale != state.entries.end())
        forget(state, stale);
    auto lease = std::make_shared<ScaledPixmapRef::Lease>(std::make_unique<QPixmapObject>(scaled), releaser(key));
    state.byUse.push_front(key);
    state.entries[key] = Entry {lease, lease.get(), bytes, PixmapBudget::stamp(), state.byUse.begin()};
    state.keptBytes += bytes;
    PixmapBudget::charge(bytes);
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
