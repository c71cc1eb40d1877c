#pragma once

#include "View/Utility/Images/PictureDecoder.h"
#include "View/Utility/Images/PixmapPool.h"
#include "View/Utility/Images/ScaledPixmapRef.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Pictures scaled to the exact size and aspect-ratio mode at which a page
// draws them, for project images ("ID_RESSTR_LISTS_IMAGETYPE_SETTINGS")
// and preset pictures ("ID_RESSTR_LISTS_IMAGETYPE_PRESET"). Each key is
// decoded (or scaled) once and shared by everyone who asks for it.
//
// A project picture is decoded off the GUI thread (PictureDecoder), at the
// size drawn and only the part kept, within the bound of the picture
// reader: the answer to a miss is pending, and the picture lands later (the
// decoder's signal picturesLanded()): who waits for it
// (ScaledPixmapRef::whenLanded) is told then, by the picture's signal
// ScaledPicture::landed, and a layer drawn without it (PixmapBudget::Baking)
// finds it no longer pending at its next paint. A picture that cannot be read, or is
// refused at the size asked, is remembered as missing (a null pixmap) and
// never decoded again until the project changes; one the memory could not
// hold is tried again once the budget has let go of something, or when it
// is shown anew; one that found no worker thread shows as missing until it
// is shown anew.
//
// The pictures held are the page's decoded pictures: this is a pool of the
// budget they share with the page's static layers (PixmapBudget), however
// many widgets hold them. A picture nobody holds any more is kept, for a
// page shown again, while the budget has room. A new picture that would
// pass the budget lets go of the layers and pictures used least recently,
// never of one the screen shows; the references to a picture let go turn
// null, and their holders ask again when they next draw it. Asking for a
// key counts as a use of its picture. GUI thread only.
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

    // The picture for the key; never null right after the call: pending
    // while a project picture is decoded, a null pixmap for a missing
    // picture or an unknown image type. With a `part` (in the pixels of the
    // picture scaled to width x height), only that part is decoded and
    // kept: a picture drawn at its own size and cut to its widget.
    // `resolution` is the budget's share of full resolution it is made at.
    // `priority`, the device pixels of it that show, orders its decode among
    // those waiting: the picture most in sight is decoded first (the newest
    // among equals). Asked while a layer is drawn, a pending picture is one
    // the layer waits for.
    ScaledPixmapRef scaledPixmap(const std::string& imageType, int imageId, int aspectRatioMode, int width, int height,
                                 const QRect& part = QRect(), double resolution = 1.0, std::int64_t priority = 0);

    // The size a project picture declares. Known: a valid size. Not known
    // yet: asked of the decoder at once, the size not valid and `pending`
    // a reference that lands (as a missing picture) when the size comes,
    // waited for as a picture is (whenLanded; a layer being drawn waits
    // for it). Missing (no such image, or its header declares no picture
    // within the limits): neither. GUI thread; the bytes are not read here.
    struct Declared
    {
        QSize size;
        ScaledPixmapRef pending;
    };
    Declared declaredSize(int imageId);

    // Asks the decoder for one picture, or only its declared size, outside
    // the pool (a dialog's check or preview): `answer` runs on this thread
    // with the result, unless cancelled (cancelOnce). The request's id, or
    // 0 when no decoder could take it (nothing runs then).
    std::uint64_t askOnce(PictureDecoder::Request request, bool declaredOnly,
                          std::function<void(PictureDecoder::Result)> answer);
    void cancelOnce(std::uint64_t id);
    // The same, its answer waited for in a local event loop, for a caller
    // that needs it at once; never longer than the decoder's deadline and
    // a margin (Unreadable then, and when no decoder could take it).
    PictureDecoder::Result answerNow(PictureDecoder::Request request, bool declaredOnly = false);

    // Removes the images from the project and the file cache, then drops
    // their scaled pictures of both image types.
    void removeImages(const std::vector<int>& imageIds);
    // Drops every scaled picture (the references handed out turn null) and
    // forgets which pictures could not be decoded.
    void clear();

    // The number of pictures held, by key (for tests and diagnostics; the
    // entries that wait for a declared size are not pictures).
    std::size_t size() const;
    // The bytes of the pictures held, from the pictures themselves, and of
    // the room a frame took for those it draws straight, still being
    // decoded.
    std::size_t keptBytes() const;
    // How many pictures were handed to the decoder (or scaled) on a miss.
    std::size_t decodes() const { return m_decodes; }
    // Whether no picture asked for is being decoded or waits to land (a
    // picture waiting for memory is pending still).
    bool isSettled() const;
    // The decoder, made on first use (for whoever waits for its landings).
    PictureDecoder& decoder();

protected:
    void roomFreed() override;
    void awaitedDrawn() override;
    // What a frame asks is decoded once it has been painted: the decoder
    // then takes the picture most in sight first, whatever order the
    // frame asked in.
    void frameStarted() override;
    void frameEnded() override;

private:
    // What the references to an entry share; its end, the last reference
    // gone, tells the cache (entryUnheld()) unless the cache forgot the
    // entry before.
    class Holding;
    struct Entry
    {
        std::shared_ptr<ScaledPicture> picture;
        // The references' holding, while any reference holds the entry.
        std::weak_ptr<Holding> holding;
        // Its books in the pool, once it holds a picture (or, asked by a
        // frame to draw straight, while it is decoded: the room it takes).
        std::optional<Slot> slot;
        double resolution = 1.0;
        // Its decode's order among those waiting (PictureDecoder::Request).
        std::int64_t priority = 0;
        // The decode asked for it, while one is asked.
        std::uint64_t job = 0;
        // The room a frame took for it while it is decoded.
        std::size_t pendingBytes = 0;
        // Its decode found no memory: asked again once the budget has let
        // go of something since `starvedAt` (its count of letting go).
        bool starved = false;
        std::uint64_t starvedAt = 0;
    };
    using Entries = std::map<Key, Entry>;
    static QPixmap sourcePicture(const std::string& imageType, int imageId);
    // A reference to the entry: it shares the entry's holding, made anew
    // when nobody holds the entry.
    ScaledPixmapRef referTo(const Key& key, Entry& entry);
    // The last reference to the entry went: a picture is kept for a later
    // request; anything else is forgotten (a decode still asked for is
    // cancelled).
    void entryUnheld(const Key& key);
    // Hands the entry's picture to the decoder; false when no worker could
    // take it.
    bool askDecode(const Key& key, Entry& entry);
    // Takes what the decoder finished: each picture into the budget (kept
    // for its waiters until they draw it), each failure remembered; then
    // tells the waiters.
    void land(const std::vector<PictureDecoder::Result>& results);
    // Asks again the decodes that found no memory, if memory was freed
    // since.
    void retryStarved();
    // Forgets the entry, and gives its bytes back; its picture is let go
    // with the last of the entry and its references' holding.
    void forget(Entries::iterator entry);
    // Lets go of the entry's picture now (the references to it turn null)
    // and forgets it.
    void drop(Entries::iterator entry);
    // The budget let go of the entry whose slot held `charge` (`lowered`:
    // to let a frame fit): its picture goes.
    void letGo(const Charge& charge, bool lowered) override;

    Entries m_entries;
    std::size_t m_decodes = 0;
    std::uint64_t m_lastJob = 0;
    std::map<std::uint64_t, Key> m_jobs;
    std::map<std::uint64_t, std::function<void(PictureDecoder::Result)>> m_onceJobs;
    // Pictures whose bytes cannot be read, and keys refused at their size.
    std::set<int> m_unreadable;
    std::set<Key> m_refused;
    std::size_t m_starved = 0;
    bool m_retryPosted = false;
    std::unique_ptr<PictureDecoder> m_decoder;
};
