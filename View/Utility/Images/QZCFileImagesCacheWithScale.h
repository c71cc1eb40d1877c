#pragma once

#include "View/Utility/Images/PixmapPool.h"
#include "View/Utility/Images/ScaledPixmapRef.h"

#include <QRect>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Pictures scaled to the exact size and aspect-ratio mode at which a page
// draws them, for project images ("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS")
// and preset pictures ("ID_RESSTR_LISTS_IMAGETYPE_PRESET"). Each key is
// decoded (or scaled) once and shared while anybody holds a reference to it;
// the picture goes when its last holder lets go.
//
// The pictures held are the page's decoded pictures: this is a pool of the
// budget they share with the page's static layers (PixmapBudget), however
// many widgets hold them. A new picture that would pass it lets go of the
// layers and pictures used least recently, never of one the frame being
// painted draws; the references to a picture let go turn null, and their
// holders ask again when they next draw it, which decodes it again. Asking
// for a key counts as a use of its picture. A picture that cannot be
// decoded or held in memory is a null pixmap (shown as missing). GUI thread
// only.
class QZCFileImagesCacheWithScale : public PixmapPool
{
public:
    struct Key
    {
        std::string imageType;
        int imageId = 0;
        int aspectRatioMode = 0;
        int width = 0;
        int height = 0;
        // The part of the scaled picture kept; empty for all of it.
        int partX = 0;
        int partY = 0;
        int partWidth = 0;
        int partHeight = 0;

        bool operator<(const Key& other) const
        {
            return std::tie(imageType, imageId, aspectRatioMode, width, height, partX, partY, partWidth, partHeight)
                < std::tie(other.imageType, other.imageId, other.aspectRatioMode, other.width, other.height,
                           other.partX, other.partY, other.partWidth, other.partHeight);
        }
    };

    explicit QZCFileImagesCacheWithScale(PixmapBudget& budget);
    ~QZCFileImagesCacheWithScale() override;

    // The pool of the current budget (PixmapBudget::current()).
    static QZCFileImagesCacheWithScale& instance();

    // The picture for the key, scaled smoothly on a miss; never null right
    // after the call (it holds a null pixmap for a missing picture or an
    // unknown image type). With a `part` (in the pixels of the picture
    // scaled to width x height), only that part is decoded and kept: a
    // picture drawn at its own size and cut to its widget. `resolution` is
    // the budget's share of full resolution it is made at.
    ScaledPixmapRef scaledPixmap(const std::string& imageType, int imageId, int aspectRatioMode, int width, int height,
                                 const QRect& part = QRect(), double resolution = 1.0);

    // Removes the images from the project and the file cache, then drops
    // their scaled pictures of both image types.
    void removeImages(const std::vector<int>& imageIds);
    // Drops every scaled picture; the references handed out turn null.
    void clear();

    // The number of keys held (for tests and diagnostics).
    std::size_t size() const { return m_state->entries.size(); }
    // The bytes of the pictures held, from the pictures themselves.
    std::size_t keptBytes() const;
    // How many pictures were decoded (or scaled) on a miss.
    std::size_t decodes() const { return m_decodes; }

private:
    struct Entry
    {
        std::weak_ptr<ScaledPixmapRef::Lease> lease;
        const ScaledPixmapRef::Lease* identity = nullptr;
        // Its books in the pool.
        Slot slot;
    };
    using Entries = std::map<Key, Entry>;
    struct State
    {
        Entries entries;
        // Null once the cache is gone.
        QZCFileImagesCacheWithScale* cache = nullptr;
    };

    static QPixmap sourcePicture(const std::string& imageType, int imageId);
    std::function<void(const ScaledPixmapRef::Lease*)> releaser(const Key& key) const;
    // Forgets the entry, and gives its bytes back; its picture is let go
    // with its lease.
    void forget(Entries::iterator entry);
    // Lets go of the entry's picture now (the references to it turn null)
    // and forgets it.
    void drop(Entries::iterator entry);
    // The budget let go of the entry (`lowered`: to let a frame fit): its
    // picture goes.
    void lostToBudget(const Key& key, bool lowered);

    // Shared with the leases, so that a lease outliving the cache finds no
    // cache rather than a destroyed one.
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::size_t m_decodes = 0;
};
