#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"

#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/ResourceImagesCache.h"

#include <algorithm>

QZCFileImagesCacheWithScale& QZCFileImagesCacheWithScale::instance()
{
    static QZCFileImagesCacheWithScale cache;
    return cache;
}

QPixmap QZCFileImagesCacheWithScale::sourcePicture(const std::string& imageType, int imageId)
{
    if (imageType == "ID_RESSTR_LISTS_IMAGETYPE_PRESET") {
        const QPixmap* preset = ResourceImagesCache::instance().presetPixmap(imageId);
        return preset ? *preset : QPixmap();
    }
    return QPixmap();
}

std::function<void(const ScaledPixmapRef::Lease*)> QZCFileImagesCacheWithScale::releaser(const Key& key) const
{
    std::weak_ptr<Entries> entries = m_entries;
    return [entries, key](const ScaledPixmapRef::Lease* lease) {
        const std::shared_ptr<Entries> held = entries.lock();
        if (!held)
            return;
        const auto found = held->find(key);
        if (found != held->end() && found->second.identity == lease)
            held->erase(found);
    };
}

ScaledPixmapRef QZCFileImagesCacheWithScale::scaledPixmap(const std::string& imageType, int imageId,
                                                          int aspectRatioMode, int width, int height)
{
    const Key key {imageType, imageId, aspectRatioMode, width, height};
    const auto found = m_entries->find(key);
    if (found != m_entries->end()) {
        if (std::shared_ptr<ScaledPixmapRef::Lease> lease = found->second.lease.lock(); lease && lease->object())
            return ScaledPixmapRef(lease);
    }
    const auto mode = static_cast<Qt::AspectRatioMode>(std::clamp(aspectRatioMode, 0, 2));
    QPixmap scaled;
    if (imageType == "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS") {
        // Decoded at the shown size unless the full picture is held already.
        scaled = QZCFileImagesCache::instance().scaledPixmap(imageId, QSize(width, height), mode);
    } else {
        const QPixmap source = sourcePicture(imageType, imageId);
        scaled = source.isNull() ? QPixmap() : source.scaled(width, height, mode, Qt::SmoothTransformation);
    }
    auto lease = std::make_shared<ScaledPixmapRef::Lease>(std::make_unique<QPixmapObject>(scaled), releaser(key));
    (*m_entries)[key] = Entry {lease, lease.get()};
    return ScaledPixmapRef(lease);
}

void QZCFileImagesCacheWithScale::removeImages(const std::vector<int>& imageIds)
{
    QZCFileImagesCache::instance().removeImages(imageIds);
    for (const int id : imageIds) {
        for (auto it = m_entries->begin(); it != m_entries->end();) {
            if (it->first.imageId != id) {
                ++it;
                continue;
            }
            if (const auto lease = it->second.lease.lock())
                lease->drop();
            it = m_entries->erase(it);
        }
    }
}

void QZCFileImagesCacheWithScale::clear()
{
    for (auto& [key, entry] : *m_entries) {
        if (const auto lease = entry.lease.lock())
            lease->drop();
    }
    m_entries->clear();
}
