/*
 * Keeps pictures at the size they are drawn, one entry per key of image, mode, size and part. A
 * request returns a reference at once: project pictures stay pending while the decoder works,
 * presets are scaled on the spot. land() matches the decoder's answers to entries by job number,
 * charges the pixels to the pool and then tells the waiters. Entries leave when they are dropped,
 * when the budget lets go of them, or when the last reference to one without a finished picture
 * ends. These ways out all run through forget(), which keeps jobs, starved count and charges in
 * step.
 */
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"

#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Link/ImageLink.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <new>

namespace {

const char* const settingsType = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";

// The key mode of the entry that waits for a picture's declared size.
constexpr int declaredSizeMode = -1;

// What a caller that needs an answer at once waits for beyond the
// decoder's deadline: the time its helper takes to start.
constexpr std::chrono::seconds answerMargin(5);

std::size_t bytesOf(const QPixmap& pixmap)
{
    // Multiplied as std::size_t so that a large picture does not overflow int; 300 x 200 at a
    // depth of 32 gives 240000.
    return pixmap.isNull() ? 0
                           : std::size_t(pixmap.width()) * std::size_t(pixmap.height()) * std::size_t(pixmap.depth()) / 8;
}

// The bytes a project picture of `declared` size takes once decoded for
// `key`: its part, or all of it scaled as the key asks.
std::size_t bytesMadeFor(const QSize& declared, const QZCFileImagesCacheWithScale::Key& key)
{
    const QSize asked(key.width, key.height);
    // A part decides the size alone: 200 x 100 takes 80000 bytes. Without one, a declared 4000 x
    // 2000 asked for at 1000 x 1000 with the aspect ratio kept becomes 1000 x 500, or 2000000
    // bytes at four per pixel.
    const QSize made = key.partWidth > 0 ? QSize(key.partWidth, key.partHeight)
                       : declared.isValid()
                           ? declared.scaled(asked, static_cast<Qt::AspectRatioMode>(key.aspectRatioMode))
                           : asked;
    return std::size_t(std::max(0, made.width())) * std::size_t(std::max(0, made.height())) * 4;
}

} // namespace

// Shared by the references to one entry, so its destructor marks the end of the last of them and
// reports it through entryUnheld(). The entry itself has only a weak pointer to it, as a strong
// one would keep that moment from coming.
class QZCFileImagesCacheWithScale::Holding : public ScaledPixmapRef::Holding
{
public:
    Holding(QZCFileImagesCacheWithScale& cache, Key key, std::shared_ptr<ScaledPicture> picture)
        : ScaledPixmapRef::Holding(std::move(picture)), m_cache(&cache), m_key(std::move(key))
    {
    }
    ~Holding() override
    {
        if (m_cache)
            m_cache->entryUnheld(m_key);
    }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

    // The cache forgot the entry: the last reference's going tells nobody.
    void forsake() { m_cache = nullptr; }

private:
    QZCFileImagesCacheWithScale* m_cache;
    const Key m_key;
};

QZCFileImagesCacheWithScale& QZCFileImagesCacheWithScale::instance()
{
    return PixmapBudget::current().pool<QZCFileImagesCacheWithScale>();
}

QZCFileImagesCacheWithScale::QZCFileImagesCacheWithScale(PixmapBudget& budget) : PixmapPool(budget) {}

// Runs clear() while the decoder still exists, so that forget() can cancel the jobs, and while
// this class's own maps are intact, which ~PixmapPool() could no longer count on.
QZCFileImagesCacheWithScale::~QZCFileImagesCacheWithScale()
{
    // Every entry is forgotten: references that outlive the cache tell
    // nobody.
    clear();
    // The worker is joined before the books go.
    m_decoder.reset();
}

PictureDecoder& QZCFileImagesCacheWithScale::decoder()
{
    // Made at first need. Code that merely cancels, releases or holds back tests m_decoder
    // instead, so it does not start a decoder for nothing.
    if (!m_decoder) {
        m_decoder = std::make_unique<PictureDecoder>();
        // Direct: the decoder emits from this thread's event loop.
        QObject::connect(m_decoder.get(), &PictureDecoder::picturesLanded, m_decoder.get(),
                         [this](const std::vector<PictureDecoder::Result>& results) { land(results); });
    }
    return *m_decoder;
}

QPixmap QZCFileImagesCacheWithScale::sourcePicture(const std::string& imageType, int imageId)
{
    // Serves the pictures scaled on this thread. A type other than the preset one gets a null
    // pixmap and so lands as missing; settings pictures do not come here, as scaledPixmap() sends
    // them to the decoder.
    if (imageType == "ID_RESSTR_LISTS_IMAGETYPE_PRESET") {
        const QPixmap* preset = ResourceImagesCache::instance().presetPixmap(imageId);
        return preset ? *preset : QPixmap();
    }
    return QPixmap();
}

void QZCFileImagesCacheWithScale::forget(Entries::iterator entry)
{
    Entry& forgotten = entry->second;
    // Job 0 means that nothing is being decoded. The number leaves m_jobs as well, so land() skips
    // a result that still arrives for it.
    if (forgotten.job != 0) {
        if (m_decoder)
            m_decoder->cancel(forgotten.job);
        m_jobs.erase(forgotten.job);
    }
    if (forgotten.starved)
        --m_starved;
    if (forgotten.slot)
        giveBack(*forgotten.slot);
    // References still out must not report to the cache later, when a new entry may stand under
    // the same key.
    if (const std::shared_ptr<Holding> holding = forgotten.holding.lock())
        holding->forsake();
    m_entries.erase(entry);
}

void QZCFileImagesCacheWithScale::drop(Entries::iterator entry)
{
    // Copied because forget() destroys the entry. The waiters are told last, so one that asks
    // again gets a new entry instead of the dropped one.
    const std::shared_ptr<ScaledPicture> picture = entry->second.picture;
    forget(entry);
    picture->drop();
    picture->tellWaiters();
}

void QZCFileImagesCacheWithScale::letGo(const Charge& charge, bool lowered)
{
    // The charge is recognised by its address, not by its values, since two pictures can have
    // equal bytes and resolution. This relies on the pool moving the list node rather than copying
    // the charge.
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&charge](const auto& kept) {
        return kept.second.slot && &**kept.second.slot == &charge;
    });
    if (entry == m_entries.end())
        return;
    const std::shared_ptr<ScaledPicture> picture = entry->second.picture;
    // The budget gave its bytes back already.
    entry->second.slot.reset();
    forget(entry);
    picture->drop(lowered);
    picture->tellWaiters();
}

ScaledPixmapRef QZCFileImagesCacheWithScale::referTo(const Key& key, Entry& entry)
{
    // While a reference lives, its holding is reused, so the end of use is reported once. After
    // that a kept picture gets a new holding at the next ask.
    std::shared_ptr<Holding> holding = entry.holding.lock();
    if (!holding) {
        holding = std::make_shared<Holding>(*this, key, entry.picture);
        entry.holding = holding;
    }
    return ScaledPixmapRef(std::move(holding));
}

void QZCFileImagesCacheWithScale::entryUnheld(const Key& key)
{
    // An entry forgotten forsakes its holding: the one of the key is the
    // entry of the holding that ended.
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    Entry& entry = found->second;
    if (entry.slot && !entry.picture->isPending()) {
        // A picture: kept for whoever asks for it next, while there is room.
        endAwaiting(*entry.slot);
        return;
    }
    // Here the entry is either still pending or has no charge. A decode nobody waits for is
    // cancelled and its room given back, and a missing picture leaves no entry behind, so the next
    // ask starts anew.
    forget(found);
}

std::size_t QZCFileImagesCacheWithScale::size() const
{
    // Entries that wait for a declared size hold no picture and are not counted.
    return std::size_t(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) {
        return entry.first.aspectRatioMode != declaredSizeMode;
    }));
}

std::size_t QZCFileImagesCacheWithScale::keptBytes() const
{
    // Added up from the entries and their pixels rather than from the charges, which makes it a
    // separate figure to compare with chargedBytes().
    std::size_t bytes = 0;
    for (const auto& [key, entry] : m_entries) {
        if (!entry.slot || !entry.picture->object())
            continue;
        if (entry.picture->isPending()) {
            // The room a frame took for a picture still being decoded.
            bytes += entry.pendingBytes;
        } else {
            bytes += bytesOf(entry.picture->object()->pixmap());
        }
    }
    return bytes;
}

bool QZCFileImagesCacheWithScale::isSettled() const
{
    // A starved entry has no job while it waits for memory, yet its picture is still pending, so
    // it is counted separately.
    return m_jobs.empty() && m_onceJobs.empty() && m_starved == 0;
}

bool QZCFileImagesCacheWithScale::askDecode(const Key& key, Entry& entry)
{
    const QByteArray bytes = ImageLink::current().imageData(key.imageId);
    if (bytes.isEmpty())
        return false;
    // Incremented before use, so a job number starts at 1 and 0 stays free to mean none. The
    // one-off requests draw from the same counter, which lets land() tell the two kinds apart by
    // number.
    const std::uint64_t job = ++m_lastJob;
    PictureDecoder::Request request;
    request.bytes = bytes;
    request.shownSize = QSize(key.width, key.height);
    request.mode = static_cast<Qt::AspectRatioMode>(key.aspectRatioMode);
    request.part = QRect(key.partX, key.partY, key.partWidth, key.partHeight);
    request.priority = entry.priority;
    if (!decoder().request(job, std::move(request)))
        return false;
    // Booked once the decoder has accepted the request. Results arrive through the event loop, so
    // none can land before the job is known here.
    entry.job = job;
    m_jobs.emplace(job, key);
    ++m_decodes;
    return true;
}

ScaledPixmapRef QZCFileImagesCacheWithScale::scaledPixmap(const std::string& imageType, int imageId,
                                                          int aspectRatioMode, int width, int height,
                                                          const QRect& part, double resolution,
                                                          std::int64_t priority)
{
    Entries& entries = m_entries;
    // The clamp also keeps the mode of a picture's key apart from declaredSizeMode, which is -1.
    const int mode = std::clamp(aspectRatioMode, 0, 2);
    // Empty rectangles are reduced to one form, so that requests for the whole picture share a key
    // whatever position they carry.
    const QRect kept = part.isEmpty() ? QRect() : part;
    const Key key {imageType, imageId, mode, width, height, kept.x(), kept.y(), kept.width(), kept.height()};
    PixmapBudget& books = budget();
    // Resolution and priority are not part of the key: a later ask gets the entry as it was first
    // made, even if it passes other values. An entry without a slot is pending outside the books
    // or missing, and has nothing to touch.
    if (const auto found = entries.find(key); found != entries.end()) {
        if (found->second.slot)
            touch(*found->second.slot);
        ScaledPixmapRef known = referTo(key, found->second);
        books.noteWait(known);
        return known;
    }
    Entry& entry = entries[key];
    entry.picture = std::make_shared<ScaledPicture>();
    entry.resolution = resolution;
    entry.priority = priority;
    ScaledPixmapRef asked = referTo(key, entry);
    if (imageType == settingsType) {
        // Decoded off this thread; remembered failures are not asked again.
        // The declared size, where it is known already, sets the room the
        // picture takes; else the size asked does.
        QZCFileImagesCache& files = QZCFileImagesCache::instance();
        const QZCFileImagesCache::ImageInfo* info = files.imageInfo(imageId);
        const bool missing = !info || (info->sizeKnown && !info->size.isValid());
        // askDecode() stands last so that a known failure or an empty size starts no decode. The
        // entry then lands as null without a charge and goes with its last reference.
        if (missing || m_unreadable.count(imageId) != 0 || m_refused.count(key) != 0 || width <= 0 || height <= 0
            || !askDecode(key, entry)) {
            entry.picture->land(QPixmap());
        } else if (books.isInFrame() && !books.isBaking()) {
            // Drawn straight by the frame: its room is taken now, so that
            // the frame settles its resolution with everything else it
            // draws.
            entry.pendingBytes = bytesMadeFor(files.imageSize(imageId), key);
            // An estimate that is not marked as awaited. land() gives it back and charges the
            // bytes of the real pixmap, or leaves it in place when memory ran out.
            entry.slot = admit(entry.pendingBytes, resolution);
        }
    } else {
        ++m_decodes;
        const QPixmap source = sourcePicture(imageType, imageId);
        QPixmap scaled;
        try {
            scaled = source.isNull() ? QPixmap()
                                     : source.scaled(width, height, static_cast<Qt::AspectRatioMode>(mode),
                                                     Qt::SmoothTransformation);
            // The part is measured in pixels of the scaled picture, so it is cut out after
            // scaling.
            if (!kept.isEmpty() && !scaled.isNull())
                scaled = scaled.copy(kept);
        } catch (const std::bad_alloc&) {
            scaled = QPixmap();
        }
        // A null result is not charged, and entryUnheld() takes the missing slot as the sign that
        // nothing is worth keeping.
        if (!scaled.isNull())
            entry.slot = admit(bytesOf(scaled), resolution);
        entry.picture->land(scaled);
    }
    books.noteWait(asked);
    return asked;
}

QZCFileImagesCacheWithScale::Declared QZCFileImagesCacheWithScale::declaredSize(int imageId)
{
    Declared answer;
    QZCFileImagesCache& files = QZCFileImagesCache::instance();
    const QZCFileImagesCache::ImageInfo* info = files.imageInfo(imageId);
    if (!info)
        return answer;
    if (info->sizeKnown) {
        answer.size = info->size;
        return answer;
    }
    // Width, height and part are zero, so the callers that wait for one image's size share a
    // single entry and a single job.
    const Key key {settingsType, imageId, declaredSizeMode, 0, 0, 0, 0, 0, 0};
    Entries& entries = m_entries;
    if (const auto found = entries.find(key); found != entries.end() && found->second.picture->isPending()) {
        answer.pending = referTo(key, found->second);
        budget().noteWait(answer.pending);
        return answer;
    } else if (found != entries.end()) {
        // An entry that is no longer pending although the size is still unknown comes from a
        // request that brought no answer, so it makes way for a new one.
        forget(found);
    }
    const QByteArray bytes = ImageLink::current().imageData(imageId);
    const std::uint64_t job = ++m_lastJob;
    if (bytes.isEmpty() || !decoder().requestDeclaredSize(job, bytes)) {
        // Missing for now: asked again when it is shown anew.
        return answer;
    }
    Entry& entry = entries[key];
    entry.picture = std::make_shared<ScaledPicture>();
    entry.job = job;
    m_jobs.emplace(job, key);
    answer.pending = referTo(key, entry);
    budget().noteWait(answer.pending);
    return answer;
}

std::uint64_t QZCFileImagesCacheWithScale::askOnce(PictureDecoder::Request request, bool declaredOnly,
                                                   std::function<void(PictureDecoder::Result)> answer)
{
    const std::uint64_t job = ++m_lastJob;
    const bool asked = declaredOnly ? decoder().requestDeclaredSize(job, std::move(request.bytes))
                                    : decoder().request(job, std::move(request));
    if (!asked)
        return 0;
    // The answer is stored only for an accepted request. A refused one returns 0 and its callback
    // is not called.
    m_onceJobs.emplace(job, std::move(answer));
    return job;
}

void QZCFileImagesCacheWithScale::cancelOnce(std::uint64_t id)
{
    // Erasing the callback is what guarantees that it is not called any more, even if the result
    // is already on its way.
    if (m_onceJobs.erase(id) != 0 && m_decoder)
        m_decoder->cancel(id);
}

PictureDecoder::Result QZCFileImagesCacheWithScale::answerNow(PictureDecoder::Request request, bool declaredOnly)
{
    PictureDecoder::Result answer;
    bool answered = false;
    QEventLoop loop;
    // An operator waits for it: before the page's pictures.
    request.priority = std::numeric_limits<std::int64_t>::max() - 1;
    const std::uint64_t job = askOnce(std::move(request), declaredOnly, [&](PictureDecoder::Result result) {
        answer = std::move(result);
        answered = true;
        loop.quit();
    });
    // Nothing was asked, so the default result goes back at once, without a wait.
    if (job == 0)
        return answer;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(decoder().deadline() + answerMargin);
    // The test matters because quitting a loop that is not yet running has no effect, and exec()
    // would then wait for the full limit. User input is held back until the loop ends, but other
    // events, including further landings, are handled here.
    if (!answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answered) {
        // The callback refers to local variables of this function, so it has to be withdrawn
        // before they go out of scope.
        cancelOnce(job);
        answer = PictureDecoder::Result();
    }
    return answer;
}

void QZCFileImagesCacheWithScale::land(const std::vector<PictureDecoder::Result>& results)
{
    // The pictures landed, whose waiters are told once all are taken.
    std::vector<std::shared_ptr<ScaledPicture>> told;
    QZCFileImagesCache& files = QZCFileImagesCache::instance();
    for (const PictureDecoder::Result& landed : results) {
        if (const auto once = m_onceJobs.find(landed.id); once != m_onceJobs.end()) {
            // Taken out of the map before the call, since the callback may itself ask or cancel
            // and so change m_onceJobs.
            const std::function<void(PictureDecoder::Result)> answer = std::move(once->second);
            m_onceJobs.erase(once);
            answer(landed);
            continue;
        }
        // A copy of the result shares its pixels (QImage is implicitly
        // shared).
        PictureDecoder::Result result = landed;
        const auto job = m_jobs.find(result.id);
        if (job == m_jobs.end())
            continue;
        const Key key = job->second;
        m_jobs.erase(job);
        // What the picture declares is known from any answer that read its
        // header; a picture whose bytes cannot be read is missing.
        if (result.declared.isValid() || result.check == Common::PictureCheck::Unreadable
            || (key.aspectRatioMode == declaredSizeMode && result.check != Common::PictureCheck::Unavailable))
            files.noteDeclaredSize(key.imageId, result.declared);
        const auto found = m_entries.find(key);
        // The entry may have gone, or a newer one with its own job may stand under the key. The
        // declared size has been noted by then in either case.
        if (found == m_entries.end() || found->second.job != result.id)
            continue;
        Entry& entry = found->second;
        entry.job = 0;
        if (key.aspectRatioMode == declaredSizeMode) {
            // Its waiters lay out again, with the size now known.
            entry.picture->land(QPixmap());
            told.push_back(entry.picture);
            continue;
        }
        QPixmap pixmap;
        if (result.check == Common::PictureCheck::Ok) {
            // A throw and a null pixmap count alike as lack of memory, so the picture is tried
            // again later instead of being marked missing.
            try {
                pixmap = QPixmap::fromImage(std::move(result.image), Qt::NoOpaqueDetection);
            } catch (const std::bad_alloc&) {
                pixmap = QPixmap();
            }
            if (pixmap.isNull())
                result.check = Common::PictureCheck::NoMemory;
        }
        if (entry.slot && result.check != Common::PictureCheck::NoMemory) {
            // The room a frame took for it goes to the picture itself.
            giveBack(*entry.slot);
            entry.slot.reset();
        }
        switch (result.check) {
        case Common::PictureCheck::Ok:
            // Kept for its waiters until they draw it.
            entry.slot = admit(bytesOf(pixmap), entry.resolution, true);
            entry.picture->land(pixmap);
            told.push_back(entry.picture);
            break;
        case Common::PictureCheck::TooLarge:
            // Remembered for this key alone, as another size or part of the same image may still
            // be accepted.
            m_refused.insert(key);
            entry.picture->land(QPixmap());
            told.push_back(entry.picture);
            break;
        case Common::PictureCheck::Unreadable:
            // Remembered by image, because bytes that cannot be read stay unreadable at whatever
            // size is asked.
            m_unreadable.insert(key.imageId);
            entry.picture->land(QPixmap());
            told.push_back(entry.picture);
            break;
        case Common::PictureCheck::Unavailable:
            // Nothing could decode it now: missing until it is shown anew.
            entry.picture->land(QPixmap());
            told.push_back(entry.picture);
            break;
        case Common::PictureCheck::NoMemory:
            // Still pending: asked again once memory was freed.
            entry.starved = true;
            entry.starvedAt = budget().letGoCount();
            ++m_starved;
            break;
        }
    }
    // admit() raises the awaited bytes without calling awaitedDrawn(), so the decoder has to be
    // told here.
    if (m_decoder)
        m_decoder->setHeldBack(awaitedBytes());
    for (const auto& picture : told)
        picture->tellWaiters();
    // Memory may have been freed since a picture starved, for instance while a later one of this
    // batch was admitted.
    if (m_starved != 0)
        roomFreed();
}

void QZCFileImagesCacheWithScale::awaitedDrawn()
{
    if (m_decoder)
        m_decoder->setHeldBack(awaitedBytes());
}

void QZCFileImagesCacheWithScale::frameStarted()
{
    // Goes through decoder() so that the hold is in place even when this frame makes the very
    // first request; frameEnded() lifts it.
    decoder().holdRequests();
}

void QZCFileImagesCacheWithScale::frameEnded()
{
    if (m_decoder)
        m_decoder->releaseRequests();
}

void QZCFileImagesCacheWithScale::roomFreed()
{
    // Many pixmaps can be let go in one sweep; the flag turns their notices into a single retry.
    if (m_starved == 0 || m_retryPosted || !m_decoder)
        return;
    m_retryPosted = true;
    // Queued, so that the retry runs from the event loop and not in the middle of letting go,
    // while entries are being changed. With the decoder as context, it is discarded if the decoder
    // is destroyed first.
    QMetaObject::invokeMethod(m_decoder.get(), [this] { retryStarved(); }, Qt::QueuedConnection);
}

void QZCFileImagesCacheWithScale::retryStarved()
{
    // Reset first, so that memory freed during the retry can post another one.
    m_retryPosted = false;
    const std::uint64_t letGo = budget().letGoCount();
    std::vector<std::shared_ptr<ScaledPicture>> missing;
    for (auto& [key, entry] : m_entries) {
        // A picture that starved when the count stood at 7 is tried again once it reaches 8. If
        // nothing has been let go since, a new attempt would meet the same shortage.
        if (!entry.starved || entry.starvedAt >= letGo)
            continue;
        entry.starved = false;
        --m_starved;
        if (!askDecode(key, entry)) {
            entry.picture->land(QPixmap());
            missing.push_back(entry.picture);
        }
    }
    // Told after the loop, as a waiter may ask for pictures and change m_entries while it is being
    // walked.
    for (const auto& picture : missing)
        picture->tellWaiters();
}

void QZCFileImagesCacheWithScale::removeImages(const std::vector<int>& imageIds)
{
    // The project loses the images first, so a waiter told by drop() that asks again finds them
    // gone instead of starting a new decode.
    QZCFileImagesCache::instance().removeImages(imageIds);
    Entries& entries = m_entries;
    for (const int id : imageIds) {
        m_unreadable.erase(id);
        for (auto it = m_refused.begin(); it != m_refused.end();)
            it = it->imageId == id ? m_refused.erase(it) : std::next(it);
        for (auto it = entries.begin(); it != entries.end();) {
            // Fetched before drop() erases the current entry and with it the iterator.
            const auto next = std::next(it);
            if (it->first.imageId == id)
                drop(it);
            it = next;
        }
    }
}

void QZCFileImagesCacheWithScale::clear()
{
    Entries& entries = m_entries;
    // Starts from the front each time instead of walking on, because drop() tells waiters, who may
    // change the entries.
    while (!entries.empty())
        drop(entries.begin());
    // Remembered failures go too, since the same ids can mean other pictures in the next project.
    m_unreadable.clear();
    m_refused.clear();
}
