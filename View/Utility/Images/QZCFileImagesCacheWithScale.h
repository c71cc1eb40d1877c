#pragma once

#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/ScaledPixmapRef.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// Pictures scaled to the exact size and aspect-ratio mode at which a page
// draws them, for project images ("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS")
// and preset pictures ("ID_RESSTR_LISTS_IMAGETYPE_PRESET"). Each key is
// decoded (or scaled) once and shared while anybody holds a reference to it;
// the picture goes when its last holder lets go.
//
// The pictures held are the page's decoded pictures: they count against the
// budget they share with the page's static layers (PixmapBudget), however
// many widgets hold them. A new picture that would pass it lets go of the
// layers and pictures used least recently; the references to a picture let
// go turn null, and their holders ask again when they next draw it, which
// decodes it again. Asking for a key counts as a use of its picture. A
// picture that cannot be decoded or held in memory is a null pixmap (shown
// as missing). GUI thread only.
class QZCFileImagesCacheWithScale : public PixmapBudget::Pool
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
    std::size_t size() const { return m_state->entries.size(); }
    // The bytes of the pictures held.
    std::size_t keptBytes() const { return m_state->keptBytes; }

    std::optional<std::uint64_t> oldestUse() const override;
    void dropOldest() override;

private:
    struct Entry
    {
        std::weak_ptr<ScaledPixmapRef::Lease> lease;
        const ScaledPixmapRef::Lease* identity = nullptr;
        std::size_t bytes = 0;
        // When it was last asked for (PixmapBudget's clock), and its place in
        // State::byUse.
        std::uint64_t used = 0;
        std::list<Key>::iterator byUse;
    };
    using Entries = std::map<Key, Entry>;
    struct State
    {
        Entries entries;
        // The keys held, the one asked for most recently first.
        std::list<Key> byUse;
        std::size_t keptBytes = 0;
    };

    QZCFileImagesCacheWithScale();
    ~QZCFileImagesCacheWithScale() override;

    static QPixmap sourcePicture(const std::string& imageType, int imageId);
    std::function<void(const ScaledPixmapRef::Lease*)> releaser(const Key& key) const;
    // Forgets the entry, and its bytes; its picture is let go with its lease.
    static void forget(State& state, Entries::iterator entry);
    // Lets go of the entry's picture now (the references to it turn null)
    // and forgets it.
    void drop(Entries::iterator entry);

    // Shared with the leases, so that a lease outliving the cache at process
    // exit finds no cache rather than a destroyed one.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
