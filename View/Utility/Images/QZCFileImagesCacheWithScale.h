#pragma once

#include "View/Utility/Images/ScaledPixmapRef.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Pictures scaled to the exact size and aspect-ratio mode at which a widget
// background shows them, for project images ("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS")
// and preset pictures ("ID_RESSTR_LISTS_IMAGETYPE_PRESET"). Each key is
// scaled once and shared while anybody holds a reference to it; the picture
// goes when its last holder lets go. GUI thread only.
class QZCFileImagesCacheWithScale
{
public:
    struct Key
    {
        std::string imageType;
        int imageId = 0;
        int aspectRatioMode = 0;
        int width = 0;
        int height = 0;

        bool operator<(const Key& other) const
        {
            return std::tie(imageType, imageId, aspectRatioMode, width, height)
                < std::tie(other.imageType, other.imageId, other.aspectRatioMode, other.width, other.height);
        }
    };

    static QZCFileImagesCacheWithScale& instance();

    // The picture for the key, scaled smoothly on a miss; never null right
    // after the call (it holds a null pixmap for a missing picture or an
    // unknown image type).
    ScaledPixmapRef scaledPixmap(const std::string& imageType, int imageId, int aspectRatioMode, int width, int height);

    // Removes the images from the project and the file cache, then drops
    // their scaled pictures of both image types.
    void removeImages(const std::vector<int>& imageIds);
    // Drops every scaled picture; the references handed out turn null.
    void clear();

    // The number of keys held (for tests and diagnostics).
    std::size_t size() const { return m_entries->size(); }

private:
    struct Entry
    {
        std::weak_ptr<ScaledPixmapRef::Lease> lease;
        const ScaledPixmapRef::Lease* identity = nullptr;
    };
    using Entries = std::map<Key, Entry>;

    QZCFileImagesCacheWithScale() = default;

    static QPixmap sourcePicture(const std::string& imageType, int imageId);
    std::function<void(const ScaledPixmapRef::Lease*)> releaser(const Key& key) const;

    // Shared with the leases, so that a lease outliving the cache at process
    // exit finds no cache rather than a destroyed one.
    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};
