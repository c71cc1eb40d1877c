#include "View/Utility/Images/PictureDecoder.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/SharedLayerPixmaps.h"
#include "Controller/ControllerFacade.h"
#include "Pictures/Decoding/UntrustedPicture.h"
#include "Pictures/Exchange/PictureHelperProcess.h"
#include "Controller/QZCController.h"
#include "Model/ProjectRoot.h"
#include "ViewTestSupport.h"
#include "tests/Support/PictureHelperSettings.h"
#include "tests/Support/PicturesLanded.h"
#include "tests/Support/UnderSanitizer.h"
#include "tests/Widgets/OwnBudget.h"
#include "tests/Support/HostilePictures.h"
#include "tests/Support/ScreenGif.h"
#include "tests/Support/ThreadStackRecording.h"
#include "Platform/ThreadLauncher.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <thread>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <vector>

using namespace HostilePictures;

namespace {

// The address space the process holds now, in bytes.
rlim_t addressSpaceTaken()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
}

const std::string settingsType = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";
const std::string presetType = "ID_RESSTR_LISTS_IMAGETYPE_PRESET";

// The size the project picture declares, as the decoder tells it: asked,
// and waited for while it is pending; not valid for a missing picture.
QSize declaredOf(int imageId)
{
    QZCFileImagesCacheWithScale& pictures = QZCFileImagesCacheWithScale::instance();
    QZCFileImagesCacheWithScale::Declared declared = pictures.declaredSize(imageId);
    if (declared.pending.isNull())
        return declared.size;
    EXPECT_TRUE(declared.pending.isPending());
    EXPECT_TRUE(PicturesLanded::wait());
    EXPECT_FALSE(declared.pending.isPending());
    return pictures.declaredSize(imageId).size;
}

// The thumbnail of the project picture, waited for while it is decoded.
QPixmap thumbnailOf(int imageId)
{
    int told = 0;
    const PictureWaiter waiter([&told] { ++told; });
    for (int ask = 0; ask < 3; ++ask) {
        const QPixmap shown = QZCFileImagesCache::instance().thumbnail(imageId, waiter);
        if (!shown.isNull() || QZCFileImagesCacheWithScale::instance().isSettled())
            return shown;
        const int before = told;
        EXPECT_TRUE(PicturesLanded::wait());
        EXPECT_EQ(told, before + 1) << "the waiter is told when it lands";
    }
    return QPixmap();
}

// Each test starts and ends with empty project caches.
class ImageCaches : public testing::Test
{
protected:
    ImageCaches() { QZCFileImagesCache::instance().reload(); }
    ~ImageCaches() override
    {
        ImageLink::install(nullptr);
        QZCFileImagesCache::instance().reload();
    }

    FakeControllerLink link;
    QZCFileImagesCache& files = QZCFileImagesCache::instance();
    QZCFileImagesCacheWithScale& scaled = QZCFileImagesCacheWithScale::instance();
};

} // namespace

namespace {

struct MachineCase
{
    const char* label;
    std::uint64_t physical;
    std::uint64_t addressSpace;
    std::size_t share;
};

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

const MachineCase machineCases[] = {
    {"a sixteenth of a panel's memory", 2 * GiB, 0, std::size_t(128 * MiB)},
    {"at most a gibibyte however large the memory", 64 * GiB, 0, std::size_t(GiB)},
    {"a thirty-second of a limit of the address space", 24 * GiB, 2560 * MiB, std::size_t(80 * MiB)},
    {"the memory's share when the limit leaves more", 1 * GiB, 64 * GiB, std::size_t(64 * MiB)},
    {"nothing when no memory is known", 0, 0, 0},
};

} // namespace

// The budget the program installs is sized from the machine: a share of its
// memory, capped, and of the address space under a limit; never below the
// screens' budget (64 MiB at least), which a test's own budget keeps.
TEST(PixmapBudgetSizing, TheMachinesShareWithinItsBoundsAndNeverBelowTheScreens)
{
    for (const MachineCase& c : machineCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PixmapBudget::machineShare(c.physical, c.addressSpace), c.share);
    }
    const PixmapBudget screens;
    const PixmapBudget machine(PixmapBudget::Sizing::Machine);
    EXPECT_GE(screens.budget(), std::size_t(64 * MiB));
    EXPECT_EQ(machine.budget(), std::max(screens.budget(), PixmapBudget::machineShare()));
    EXPECT_GT(PixmapBudget::machineShare(), 0u) << "this machine's memory is known";
}

TEST(ResourceImagesCache, LoadsEachPathOnceAndKnowsNothingOfMissingPaths)
{
    ResourceImagesCache& cache = ResourceImagesCache::instance();
    const QPixmap* splash = cache.pixmap(QStringLiteral(":/images/splash_dodazevuv_kiosk.png"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(800, 400));
    EXPECT_EQ(cache.pixmap(QStringLiteral(":/images/splash_dodazevuv_kiosk.png")), splash);
    EXPECT_EQ(cache.pixmap(QStringLiteral(":/images/no/such.png")), nullptr);
    EXPECT_EQ(cache.icon(QStringLiteral(":/images/no/such.svg")), nullptr);
    EXPECT_EQ(cache.icon(QString()), nullptr);
    const QPixmap* preset = cache.presetPixmap(9999);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset, cache.pixmap(QStringLiteral(":/images/widgets/preset/9999.png")));
    EXPECT_EQ(cache.presetPixmap(7), nullptr);
    for (const char* status : {"emergency", "offline", "no_assign"})
        EXPECT_NE(cache.pixmap(QStringLiteral(":/images/widgets/widget_status_%1.png").arg(QLatin1String(status))), nullptr);
}

TEST(ResourceImagesCache, EveryIconOfTheTableHasItsModePictures)
{
    const QStringList keys = ResourceImagesCache::iconTableKeys();
    EXPECT_EQ(keys.size(), 72);
    int files = 0;
    for (const QString& key : keys) {
        QString disabled;
        QString active;
        ASSERT_TRUE(ResourceImagesCache::modePictures(key, disabled, active)) << qPrintable(key);
        for (const QString& path : {key, disabled, active}) {
            if (path.isEmpty())
                continue;
            EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
            ++files;
        }
    }
    EXPECT_EQ(files, 190);
    QString disabled;
    QString active;
    ASSERT_TRUE(ResourceImagesCache::modePictures(QStringLiteral(":/images/top_bar_icon/kiosk/FullScreen.svg"), disabled, active));
    EXPECT_TRUE(disabled.isEmpty());
    EXPECT_EQ(active, QStringLiteral(":/images/top_bar_icon_black/kiosk/FullScreen.svg"));
    EXPECT_FALSE(ResourceImagesCache::modePictures(QStringLiteral(":/images/confirmation_icon/info.svg"), disabled, active));
}

TEST(ResourceImagesCache, IconShowsItsDisabledAndActivePictures)
{
    const QIcon* undo = ResourceImagesCache::instance().icon(QStringLiteral(":/images/tool_bar_icon/Undo.svg"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(ResourceImagesCache::instance().icon(QStringLiteral(":/images/tool_bar_icon/Undo.svg")), undo);
    // The three pictures differ only in their colour: light, grey and black.
    const auto darkest = [](const QPixmap& pixmap) {
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int level = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    level = std::min(level, qGray(image.pixel(x, y)));
        return level;
    };
    const QSize size(48, 48);
    EXPECT_GT(darkest(undo->pixmap(size, QIcon::Normal)), 200);
    EXPECT_EQ(darkest(undo->pixmap(size, QIcon::Active)), 0);
    const int disabled = darkest(undo->pixmap(size, QIcon::Disabled));
    EXPECT_GT(disabled, 80);
    EXPECT_LT(disabled, 140);
}

TEST_F(ImageCaches, ProjectImagesAreKnownWithoutReadingTheirBytesAndSizedByTheDecoder)
{
    link.images[4] = pngBytes(400, 200, Qt::red);
    link.imageNames[4] = "Stage";
    link.images[5] = QByteArray("not a picture");
    const QZCFileImagesCache::ImageInfo* info = files.imageInfo(4);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(files.imageInfo(4), info);
    EXPECT_EQ(info->dataSize, link.images[4].size());
    EXPECT_EQ(info->name, QStringLiteral("Stage"));
    EXPECT_FALSE(info->sizeKnown) << "no header is read on this thread";
    EXPECT_FALSE(files.imageSize(4).isValid());
    // Asked of the decoder: pending until it lands, then known.
    EXPECT_EQ(declaredOf(4), QSize(400, 200));
    EXPECT_EQ(files.imageSize(4), QSize(400, 200));
    EXPECT_TRUE(scaled.declaredSize(4).pending.isNull()) << "known: not asked again";
    const int side = QZCFileImagesCache::thumbnailSide();
    const QPixmap thumbnail = thumbnailOf(4);
    EXPECT_LE(thumbnail.width(), side);
    EXPECT_LE(thumbnail.height(), side);
    EXPECT_EQ(thumbnail.toImage().pixelColor(thumbnail.width() / 2, thumbnail.height() / 2), QColor(Qt::red));

    // Stored bytes that are no picture: a record, missing once the decoder
    // has said so; no bytes at all: no record.
    EXPECT_NE(files.imageInfo(5), nullptr);
    EXPECT_EQ(files.imageInfo(6), nullptr);
    for (const int missing : {5, 6}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(declaredOf(missing).isValid());
        EXPECT_TRUE(thumbnailOf(missing).isNull());
        EXPECT_FALSE(files.imageSize(missing).isValid());
    }
    EXPECT_EQ(files.imageDataSize(6), 0);
    EXPECT_EQ(files.imageName(6), QString());
}

TEST_F(ImageCaches, AddImageStoresOnlyPictures)
{
    EXPECT_EQ(files.addImage(QByteArray("plain text"), QStringLiteral("bad")), -1);
    EXPECT_EQ(link.addImageCalls, 0);
    EXPECT_TRUE(link.images.empty());

    const int id = files.addImage(pngBytes(20, 10, Qt::blue), QStringLiteral("Logo"));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(link.imageNames[0], "Logo");
    EXPECT_EQ(files.imageSize(id), QSize(20, 10)) << "known from the check";
    EXPECT_EQ(thumbnailOf(id).size(), QSize(20, 10)); // smaller than the box: unchanged

    link.imageCapacity = 1;
    EXPECT_EQ(files.addImage(pngBytes(20, 10, Qt::blue), QStringLiteral("Full")), -1);
}

// Pictures over the limits show as missing, at their own size and scaled,
// without being decoded; the other pictures of the project still show.
TEST_F(ImageCaches, PicturesOverTheLimitsShowAsMissing)
{
    link.images[1] = declaredJpeg(30000, 30000);
    link.images[2] = declaredJpeg(16000, 16000); // each side fits, the pixel count does not
    link.images[3] = pngBytes(Common::maximumPictureSide + 1, 1, Qt::red);
    link.images[4] = pngBytes(40, 20, Qt::red);
    for (const int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        ASSERT_FALSE(link.images[id].isEmpty());
        EXPECT_FALSE(declaredOf(id).isValid());
        const ScaledPixmapRef shown = scaled.scaledPixmap(settingsType, id, Qt::KeepAspectRatio, 400, 300);
        ASSERT_FALSE(shown.isNull());
        EXPECT_FALSE(shown.isPending()) << "missing at once, not decoded";
        EXPECT_TRUE(shown->pixmap().isNull());
        EXPECT_EQ(files.addImage(link.images[id], QStringLiteral("bomb")), -1);
    }
    EXPECT_EQ(declaredOf(4), QSize(40, 20));
    const ScaledPixmapRef shown = scaled.scaledPixmap(settingsType, 4, Qt::KeepAspectRatio, 20, 20);
    ASSERT_TRUE(PicturesLanded::wait());
    EXPECT_EQ(shown->pixmap().size(), QSize(20, 10));
}

// One object per key, shared while held; a picture nobody holds any more is
// kept for whoever asks next while the budget has room, and let go (its
// object deleted) when the budget needs the room.
TEST_F(ImageCaches, SameKeySameObjectAndKeptForALaterAskWhileTheBudgetHasRoom)
{
    const OwnBudget own(std::size_t(1) << 20);
    link.images[1] = pngBytes(300, 100, Qt::green);
    link.images[2] = pngBytes(300, 300, Qt::blue);
    QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
    ScaledPixmapRef first = cache.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 90, 90);
    ASSERT_FALSE(first.isNull());
    ScaledPixmapRef again = cache.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 90, 90);
    EXPECT_EQ(again.data(), first.data());
    ScaledPixmapRef otherMode = cache.scaledPixmap(settingsType, 1, Qt::IgnoreAspectRatio, 90, 90);
    ScaledPixmapRef otherWidth = cache.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 91, 90);
    EXPECT_NE(otherMode.data(), first.data());
    EXPECT_NE(otherWidth.data(), first.data());
    ASSERT_TRUE(PicturesLanded::wait());
    EXPECT_EQ(first->pixmap().size(), QSize(90, 30));
    EXPECT_EQ(cache.size(), 3u);

    QPointer<QPixmapObject> watched = first.data();
    first = ScaledPixmapRef();
    again = ScaledPixmapRef();
    EXPECT_FALSE(watched.isNull()) << "kept for a later ask";
    const std::size_t decodes = cache.decodes();
    EXPECT_EQ(cache.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 90, 90).data(), watched.data());
    EXPECT_EQ(cache.decodes(), decodes) << "a picture kept is not decoded again";
    // Drawn (asked again, as a paint asks), the pictures held are no longer
    // waited for. A picture of 600 x 600 (1.4 MB) needs all the room: every
    // other picture goes, the references held to them turn null.
    cache.scaledPixmap(settingsType, 1, Qt::IgnoreAspectRatio, 90, 90);
    cache.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 91, 90);
    const ScaledPixmapRef large = cache.scaledPixmap(settingsType, 2, Qt::KeepAspectRatio, 600, 600);
    ASSERT_TRUE(PicturesLanded::wait());
    EXPECT_FALSE(large->pixmap().isNull());
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(otherMode.isNull());
    EXPECT_EQ(cache.size(), 1u);
    cache.clear();
}

// A picture drawn straight on the page takes its room in the frame while it
// is decoded; when the frame does not fit and lowers it, or the budget lets
// go of it, the widget that drew its face without it is told, as at a
// landing, so that it draws again and asks anew (else it would wait for a
// landing that never comes and keep its plain face).
TEST_F(ImageCaches, AWaiterIsToldWhenItsPendingPictureIsLetGo)
{
    OwnBudget own(std::size_t(1) << 20);
    link.images[1] = pngBytes(300, 300, Qt::green);
    link.images[2] = pngBytes(300, 300, Qt::blue);
    QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
    int told = 0;
    const PictureWaiter waiter([&told] { ++told; });
    ScaledPixmapRef lowest;
    ScaledPixmapRef top;
    {
        const PixmapBudget::Frame frame(own.budget, true);
        // 400 x 400 in 32 bits each: 640 KB, and two do not fit in 1 MiB.
        lowest = cache.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 400, 400);
        ASSERT_TRUE(lowest.isPending());
        lowest.whenLanded(waiter);
        top = cache.scaledPixmap(settingsType, 2, Qt::KeepAspectRatio, 400, 400);
        ASSERT_TRUE(top.isPending());
    }
    EXPECT_TRUE(lowest.isNull()) << "the picture drawn first is lowered to let the frame fit";
    EXPECT_TRUE(lowest.wasLowered());
    EXPECT_EQ(told, 1) << "its waiter is told once, when it is let go";
    ASSERT_TRUE(PicturesLanded::wait());
    EXPECT_EQ(top->pixmap().size(), QSize(400, 400));
    EXPECT_EQ(told, 1) << "a picture let go does not land for it later";
}

// A picture still being decoded that is removed with its image, or with the
// whole project, tells its waiters at once, as at a landing: the widget
// draws again and finds it missing, instead of waiting for a landing that
// never comes.
TEST_F(ImageCaches, AWaiterIsToldWhenItsPendingPictureIsRemoved)
{
    const std::pair<const char*, std::function<void()>> removals[] = {
        {"removed with its image", [this] { scaled.removeImages({1}); }},
        {"removed with its project", [this] { files.reload(); }},
    };
    for (const auto& [label, remove] : removals) {
        SCOPED_TRACE(label);
        link.images[1] = pngBytes(300, 300, Qt::green);
        int told = 0;
        const PictureWaiter waiter([&told] { ++told; });
        ScaledPixmapRef asked = scaled.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 200, 200);
        ASSERT_TRUE(asked.isPending());
        asked.whenLanded(waiter);
        remove();
        EXPECT_TRUE(asked.isNull());
        EXPECT_EQ(told, 1) << "its waiter is told when it is removed";
        ASSERT_TRUE(PicturesLanded::wait());
        EXPECT_EQ(told, 1) << "a picture removed does not land for it later";
    }
}

namespace {

// The cache's lanes, each but `free` of them held by a picture that never
// ends (through the misbehaving helper); the pictures asked then land in
// the order the decoder takes them, which `landed` records.
class LanesHeld
{
public:
    LanesHeld(FakeControllerLink& link, int free) : m_link(link)
    {
        const int lanes = m_cache.decoder().lanes();
        for (int lane = 0; lane < lanes - free; ++lane) {
            m_link.images[100 + lane] = QByteArray("hang");
            m_holding.push_back(m_cache.scaledPixmap(settingsType, 100 + lane, Qt::KeepAspectRatio, 60, 60));
            EXPECT_TRUE(m_holding.back().isPending());
        }
        const std::size_t held = std::size_t(lanes - free);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_cache.decoder().decoding() < held && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(m_cache.decoder().decoding(), held) << "every lane held but the free ones";
    }

    // Asks for picture `id` as shown by `shown` pixels.
    void ask(int id, std::int64_t shown)
    {
        m_link.images[id] = QByteArray("picture");
        m_asked.push_back(m_cache.scaledPixmap(settingsType, id, Qt::KeepAspectRatio, 60, 60, QRect(), 1.0, shown));
        EXPECT_TRUE(m_asked.back().isPending());
        m_waiters.push_back(std::make_unique<PictureWaiter>([this, id] { landed.push_back(id); }));
        m_asked.back().whenLanded(*m_waiters.back());
    }

    // Lets go of a held picture: its decode is cancelled, and its lane
    // takes the others.
    void freeALane() { m_holding.pop_back(); }

    // Runs the event loop until every picture asked has landed (or the
    // deadline), and checks each at its size.
    void landAll()
    {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&m_cache.decoder(), &PictureDecoder::landed, &loop, [&] {
            if (landed.size() == m_asked.size())
                loop.quit();
        });
        limit.start(std::chrono::seconds(60));
        if (landed.size() < m_asked.size())
            loop.exec();
        for (const ScaledPixmapRef& picture : m_asked)
            EXPECT_EQ(picture->pixmap().size(), QSize(60, 60));
    }

    std::vector<int> landed;

private:
    FakeControllerLink& m_link;
    QZCFileImagesCacheWithScale& m_cache = QZCFileImagesCacheWithScale::instance();
    std::vector<ScaledPixmapRef> m_holding;
    std::vector<ScaledPixmapRef> m_asked;
    std::vector<std::unique_ptr<PictureWaiter>> m_waiters;
};

} // namespace

// The pictures waiting for the decoder are decoded by how much of them
// shows (the priority a paint asks each with), the most first, whatever the
// order they were asked in. Every lane is held by a picture that never
// ends while they are asked; one of those is then let go (its lane's helper
// replaced), and that lane alone decodes the waiting ones, one after the
// other, in the order they are taken.
TEST_F(ImageCaches, ThePictureMostInSightIsDecodedFirst)
{
    // "hang" never answers.
    const PictureHelperSettings helper(KIOSK_MISBEHAVING_HELPER);
    OwnBudget own;
    LanesHeld lanes(link, 0);
    lanes.ask(2, 100);
    lanes.ask(3, 3'600);
    lanes.ask(4, 900);
    lanes.freeALane();
    lanes.landAll();
    EXPECT_EQ(lanes.landed, (std::vector<int> {3, 4, 2}));
}

// What one frame asks (a paint asks from the bottom of the page up, and
// takes its time) is decoded once the frame has been painted, most in
// sight first: an idle lane does not start the first picture asked.
TEST_F(ImageCaches, AFramesPicturesStartMostInSightFirstEvenOnAnIdleLane)
{
    const PictureHelperSettings helper(KIOSK_MISBEHAVING_HELPER);
    OwnBudget own;
    LanesHeld lanes(link, 1);
    {
        const PixmapBudget::Frame frame(own.budget);
        lanes.ask(2, 100);
        // The rest of a paint that takes its time: an idle lane would have
        // taken the first picture meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        lanes.ask(3, 3'600);
        lanes.ask(4, 900);
    }
    lanes.landAll();
    EXPECT_EQ(lanes.landed, (std::vector<int> {3, 4, 2}));
}

TEST_F(ImageCaches, MissingPicturesGiveANullPixmapObject)
{
    for (const ScaledPixmapRef& ref : {scaled.scaledPixmap(presetType, 7, Qt::KeepAspectRatio, 100, 100),
                                       scaled.scaledPixmap("ID_RESSTR_LISTS_IMAGETYPE_OTHER", 1, 1, 100, 100),
                                       scaled.scaledPixmap(settingsType, 99, 1, 100, 100),
                                       scaled.scaledPixmap(presetType, 9999, 1, 0, -5)}) {
        ASSERT_FALSE(ref.isNull());
        EXPECT_TRUE(ref->pixmap().isNull());
    }
    const ScaledPixmapRef preset = scaled.scaledPixmap(presetType, 9999, Qt::IgnoreAspectRatio, 64, 32);
    EXPECT_EQ(preset->pixmap().size(), QSize(64, 32));
}

TEST_F(ImageCaches, ReloadAndRemovalEmptyTheReferencesHandedOut)
{
    link.images[1] = pngBytes(300, 100, Qt::green);
    link.images[2] = pngBytes(300, 100, Qt::yellow);
    const ScaledPixmapRef one = scaled.scaledPixmap(settingsType, 1, 1, 50, 50);
    const ScaledPixmapRef presetOne = scaled.scaledPixmap(presetType, 1, 1, 50, 50);
    const ScaledPixmapRef two = scaled.scaledPixmap(settingsType, 2, 1, 50, 50);
    scaled.removeImages({1});
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(presetOne.isNull());
    EXPECT_FALSE(two.isNull());
    EXPECT_EQ(link.images.count(1), 0u);

    // A new project under the same id never shows the previous picture.
    link.images[2] = pngBytes(300, 100, Qt::magenta);
    files.reload();
    EXPECT_TRUE(two.isNull());
    const ScaledPixmapRef fresh = scaled.scaledPixmap(settingsType, 2, 1, 50, 50);
    ASSERT_TRUE(PicturesLanded::wait());
    EXPECT_EQ(fresh->pixmap().toImage().pixelColor(10, 5), QColor(Qt::magenta));
}

namespace {

// A whole JPEG of width x height in one grey (one component): a large
// picture in a small file, every scan of it there (a JPEG whose header
// alone declares the size would be missing its scan data, and refused as
// damaged).
QByteArray wholeGreyJpeg(int width, int height)
{
    return encoded(QImage(width, height, QImage::Format_Grayscale8), Qt::gray, "JPEG");
}

struct BoundCase
{
    const char* label;
    QByteArray bytes;
    QSize shown;
    QRect part;
    Common::PictureCheck expected;
    // When decoded: its size, and the colour in its middle (invalid: any).
    QSize size;
    QColor colour;
};

} // namespace

// Whatever its format, a picture is decoded within a bound tied to the size
// it is shown at (what the decode holds besides the whole picture at that
// size at most four times it, unless the picture is within 16 Mpx): a
// small file declaring a large picture or logical screen that its format
// decodes whole is refused before anything is decoded; a JPEG decoded
// straight at a smaller scale, or only where it is cut, is not; a part is
// priced as its whole; small and scalable pictures shown large still
// decode.
TEST(ShownPictures, AreDecodedWithinABoundTiedToTheSizeDrawn)
{
    using Common::PictureCheck;
    const QColor green(30, 140, 60);
    const BoundCase cases[] = {
        {"a GIF of a few bytes declaring a logical screen of 8192 x 8192, drawn at 700 x 600 (no allowed format)",
         screenGif(8192, 8192), {700, 600}, {}, PictureCheck::Unreadable, {}, {}},
        {"an interlaced PNG declaring 6000 x 6000, drawn at 700 x 600", craftedPng(6000, 6000, true, green, false),
         {700, 600}, {}, PictureCheck::TooLarge, {}, {}},
        {"a progressive JPEG declaring 8192 x 8192, drawn at 700 x 600", declaredProgressiveJpeg(8192, 8192),
         {700, 600}, {}, PictureCheck::TooLarge, {}, {}},
        {"a BMP declaring 8192 x 8192, drawn at 700 x 600", declaredBmp(8192, 8192), {700, 600}, {},
         PictureCheck::TooLarge, {}, {}},
        {"a PNG of 36 Mpx (6000 x 6000) drawn at 1000 x 1000", craftedPng(6000, 6000, false, green, false),
         {1000, 1000}, {}, PictureCheck::TooLarge, {}, {}},
        {"a PNG declaring 6000 x 6000 at its own size, cut to 100 x 100 (priced as its whole, which the bound "
         "admits; its data is missing)",
         craftedPng(6000, 6000, false, green, false), {6000, 6000}, {2900, 2900, 100, 100}, PictureCheck::Unreadable,
         {}, {}},
        {"a JPEG of 8192 x 8192, drawn at 700 x 600 (decoded at an eighth)", wholeGreyJpeg(8192, 8192),
         {700, 600}, {}, PictureCheck::Ok, {600, 600}, {}},
        {"a JPEG of 8000 x 8000 at its own size, cut to 100 x 100", wholeGreyJpeg(8000, 8000), {8000, 8000},
         {3950, 3950, 100, 100}, PictureCheck::Ok, {100, 100}, {}},
        {"a PNG of 4000 x 4000 (within the floor) drawn at 100 x 100", craftedPng(4000, 4000, false, green),
         {100, 100}, {}, PictureCheck::Ok, {100, 100}, green},
        {"a PNG of 16 x 16 drawn at 1000 x 1000", craftedPng(16, 16, false, green), {1000, 1000}, {},
         PictureCheck::Ok, {1000, 1000}, green},
        {"an interlaced PNG of 32 x 32 drawn at 64 x 64", craftedPng(32, 32, true, green), {64, 64}, {},
         PictureCheck::Ok, {64, 64}, green},
        {"a progressive JPEG of 64 x 64 drawn at 128 x 128", declaredProgressiveJpeg(64, 64), {128, 128}, {},
         PictureCheck::Ok, {128, 128}, {}},
        {"a GIF of 1 x 1 drawn at 500 x 500 (no allowed format)", screenGif(1, 1), {500, 500}, {},
         PictureCheck::Unreadable, {}, {}},
        {"an SVG of 100 x 100 drawn at 2000 x 2000 (no allowed format)", svgSquare("#3366cc"), {2000, 2000}, {},
         PictureCheck::Unreadable, {}, {}},
        {"a BMP of 32 x 32 drawn at 64 x 64", declaredBmp(32, 32), {64, 64}, {}, PictureCheck::Ok, {64, 64},
         QColor(90, 20, 160)},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        QImage image;
        const PictureCheck check = Common::readPictureBytes(c.bytes, image, c.shown, Qt::KeepAspectRatio, c.part);
        EXPECT_EQ(int(check), int(c.expected));
        if (c.expected != PictureCheck::Ok)
            continue;
        EXPECT_EQ(image.size(), c.size);
        if (c.colour.isValid() && !image.isNull()) {
            const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
            EXPECT_LE(std::abs(middle.red() - c.colour.red()) + std::abs(middle.green() - c.colour.green())
                          + std::abs(middle.blue() - c.colour.blue()),
                      12)
                << qPrintable(middle.name());
        }
    }
}

namespace {

// In the child: 64 MiB of address space beyond what it holds now, far
// less than the 256 MB the whole picture takes decoded; the 100 x 100 part
// in the middle of an 8000 x 8000 JPEG shown at its own size is decoded.
// Ends with 0 when that part came.
[[noreturn]] void decodeAPartUnderALimit(const QByteArray& bytes)
{
    const rlim_t allowed = addressSpaceTaken() + (rlim_t(64) << 20);
    const rlimit limit {allowed, allowed};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        ::_exit(4);
    QImage image;
    const Common::PictureCheck check =
        Common::readPictureBytes(bytes, image, QSize(8000, 8000), Qt::IgnoreAspectRatio, QRect(3950, 3950, 100, 100));
    std::fprintf(stderr, "decoded: check %d, %d x %d\n", int(check), image.width(), image.height());
    std::fflush(stderr);
    ::_exit(check == Common::PictureCheck::Ok && image.size() == QSize(100, 100) ? 0 : 3);
}

} // namespace

TEST(ShownPicturesDeathTest, APictureCutToAPartIsDecodedOnlyThere)
{
    if (underSanitizer())
        GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray bytes = wholeGreyJpeg(8000, 8000);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EXIT(decodeAPartUnderALimit(bytes), ::testing::ExitedWithCode(0), "decoded");
}

// A picture whose bytes cannot be read, and one refused at the size it is
// shown, are decoded once: asked again (held, or let go and asked anew) they
// answer missing at once. The unreadable one is missing at any size; the
// refused one only at the size it was refused at.
// The decoder's lanes are threads of ours like any other: started through
// the launcher, on its stack, and only once a picture is asked for.
TEST(PictureDecoderThread, StartsWithTheFirstRequestOnTheLaunchersStack)
{
    std::vector<PictureDecoder::Result> landed;
    PictureDecoder decoder(PictureDecoder::Options {2, {}, {}, {}});
    QObject::connect(&decoder, &PictureDecoder::picturesLanded,
                     [&landed](const std::vector<PictureDecoder::Result>& results) {
                         landed.insert(landed.end(), results.begin(), results.end());
                     });
    ThreadStackRecording recording;
    EXPECT_TRUE(recording.waitFor(1, std::chrono::milliseconds(0)).empty()) << "a thread before any request";
    PictureDecoder::Request request;
    request.bytes = pngBytes(40, 30, Qt::blue);
    request.shownSize = QSize(40, 30);
    ASSERT_TRUE(decoder.request(1, std::move(request)));
    const std::size_t granted = ThreadStackRecording::grantedFor(Platform::ThreadLauncher::kStackBytes);
    EXPECT_EQ(recording.waitFor(2, std::chrono::seconds(10)), (std::vector<std::size_t> {granted, granted}));
}

namespace {

// A decoder held after its first picture: that picture is finished and not
// handed over (the event loop does not run), and the bound of pictures
// waiting to be drawn holds every later decode back until it lands; each
// landing then lets exactly one more decode through. What is asked
// meanwhile is taken in the decoder's order, which `landed` records.
class HeldDecoder
{
public:
    HeldDecoder()
    {
        QObject::connect(&decoder, &PictureDecoder::picturesLanded,
                         [this](const std::vector<PictureDecoder::Result>& batch) {
                             for (const PictureDecoder::Result& result : batch) {
                                 landed.push_back(result.id);
                                 results.push_back(result);
                             }
                         });
        decoder.setHeldBack(PictureDecoder::kMaximumWaitingBytes);
        EXPECT_TRUE(request(1, 0));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (decoder.finishedBytes() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GT(decoder.finishedBytes(), 0u);
    }

    bool request(std::uint64_t id, std::int64_t priority)
    {
        PictureDecoder::Request request;
        request.bytes = pngBytes(8, 8, Qt::blue);
        request.shownSize = QSize(8, 8);
        request.priority = priority;
        return decoder.request(id, std::move(request));
    }

    // Lets every picture land; false at the deadline.
    bool landAll()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!decoder.isIdle() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return decoder.isIdle();
    }

    std::vector<std::uint64_t> landed;
    std::vector<PictureDecoder::Result> results;
    // One lane: the order it takes the requests in is the order they land.
    PictureDecoder decoder {PictureDecoder::Options {1, {}, {}, {}}};
};

} // namespace

// The highest priority first, the newest among equals (what a page paints
// last lies on top); a request for the declared size only comes before
// any picture, and tells the size without an image.
TEST(PictureDecoderRules, TheHighestPriorityFirstTheNewestAmongEquals)
{
    HeldDecoder held;
    ASSERT_TRUE(held.request(2, 0));
    ASSERT_TRUE(held.request(3, 5));
    ASSERT_TRUE(held.request(4, 0));
    ASSERT_TRUE(held.request(5, 5));
    ASSERT_TRUE(held.request(6, -1));
    ASSERT_TRUE(held.decoder.requestDeclaredSize(7, pngBytes(30, 20, Qt::red)));
    ASSERT_TRUE(held.landAll());
    EXPECT_EQ(held.landed, (std::vector<std::uint64_t> {1, 7, 5, 3, 4, 2, 6}));
    ASSERT_EQ(held.results.size(), 7u);
    const PictureDecoder::Result& sized = held.results[1];
    EXPECT_EQ(int(sized.check), int(Common::PictureCheck::Ok));
    EXPECT_EQ(sized.declared, QSize(30, 20));
    EXPECT_TRUE(sized.image.isNull());
    EXPECT_EQ(held.results[2].declared, QSize(8, 8)) << "a decode tells the declared size too";
}

// A cancelled request never lands: neither one still queued nor one
// finished and waiting to land.
TEST(PictureDecoderRules, ACancelledRequestNeverLands)
{
    HeldDecoder held;
    ASSERT_TRUE(held.request(2, 0));
    ASSERT_TRUE(held.request(3, 0));
    ASSERT_TRUE(held.request(4, 0));
    held.decoder.cancel(3);
    held.decoder.cancel(1);
    ASSERT_TRUE(held.landAll());
    EXPECT_EQ(held.landed, (std::vector<std::uint64_t> {4, 2}));
}

TEST_F(ImageCaches, AFailedOrRefusedDecodeIsNotTriedAgain)
{
    QByteArray broken = craftedPng(64, 64, false, Qt::red);
    broken.replace(broken.indexOf("IDAT") + 4, 40, QByteArray(40, '\x5A'));
    link.images[1] = broken;
    link.images[2] = declaredBmp(8192, 8192);
    for (const int id : {1, 2})
        ASSERT_TRUE(declaredOf(id).isValid()) << id;
    ScaledPixmapRef unreadable = scaled.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 400, 300);
    ScaledPixmapRef refused = scaled.scaledPixmap(settingsType, 2, Qt::KeepAspectRatio, 400, 300);
    ASSERT_TRUE(PicturesLanded::wait());
    const std::size_t decodes = scaled.decodes();
    EXPECT_EQ(decodes, 2u);
    for (const ScaledPixmapRef* shown : {&unreadable, &refused}) {
        ASSERT_FALSE(shown->isNull());
        EXPECT_FALSE(shown->isPending());
        EXPECT_TRUE((*shown)->pixmap().isNull());
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "held, asked again" : "let go, asked anew");
        if (round == 1)
            unreadable = refused = ScaledPixmapRef();
        const ScaledPixmapRef again[] = {scaled.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 400, 300),
                                         scaled.scaledPixmap(settingsType, 2, Qt::KeepAspectRatio, 400, 300),
                                         scaled.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 200, 100)};
        for (const ScaledPixmapRef& shown : again) {
            EXPECT_FALSE(shown.isPending());
            EXPECT_TRUE(shown->pixmap().isNull());
        }
        EXPECT_EQ(scaled.decodes(), decodes);
    }
    // Another size of the refused picture is another question (and refused
    // as well: a thumbnail's size is no larger a bound).
    const ScaledPixmapRef smaller = scaled.scaledPixmap(settingsType, 2, Qt::KeepAspectRatio, 40, 30);
    EXPECT_EQ(scaled.decodes(), decodes + 1);
    ASSERT_TRUE(PicturesLanded::wait());
    EXPECT_TRUE(smaller->pixmap().isNull());
}

namespace {

// In the child: a picture whose decode found no memory waits, still
// pending; once the budget has let go of something (memory was freed), it
// is decoded again and lands. The helper of the test answers NoMemory the
// first time it is given the picture (a marker file says it was), and the
// picture the next time. Ends with 0 when it landed, 3 when it shows as
// missing, 5 when it did not wait.
[[noreturn]] void aMemoryFailureIsTriedAgain(FakeControllerLink& link, const std::string& marker)
{
    Pictures::PictureHelperProcess::setProgram(KIOSK_MISBEHAVING_HELPER);
    PixmapBudget own;
    PixmapBudget::install(&own);
    QZCFileImagesCacheWithScale& cache = QZCFileImagesCacheWithScale::instance();
    link.images[2] = QByteArray("nomemory-once:") + QByteArray::fromStdString(marker);
    const ScaledPixmapRef large = cache.scaledPixmap(settingsType, 2, Qt::KeepAspectRatio, 100, 100);
    {
        QEventLoop loop;
        QTimer limitTimer;
        limitTimer.setSingleShot(true);
        QObject::connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&cache.decoder(), &PictureDecoder::landed, &loop, &QEventLoop::quit);
        limitTimer.start(std::chrono::seconds(60));
        loop.exec();
    }
    const bool waited = large.isPending() && !cache.isSettled();
    if (!waited)
        ::_exit(large->pixmap().isNull() ? 5 : 7);
    {
        // The budget lets go of a pixmap (a layer no longer held): memory
        // was freed.
        QImage layer(64, 64, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::red);
        const SharedLayerPixmaps::Hold held = SharedLayerPixmaps::current().pixmapOf(layer);
    }
    const bool landed = PicturesLanded::wait();
    std::fprintf(stderr, "landed %d, picture %d x %d\n", int(landed), large->pixmap().width(),
                 large->pixmap().height());
    std::fflush(stderr);
    ::_exit(landed && !large->pixmap().isNull() ? 0 : 3);
}

} // namespace

TEST_F(ImageCaches, AMemoryFailureIsTriedAgainOnceMemoryIsFreed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string marker =
        (std::filesystem::temp_directory_path() / ("nomemory-" + std::to_string(::getpid()))).string();
    std::filesystem::remove(marker);
    EXPECT_EXIT(aMemoryFailureIsTriedAgain(link, marker), ::testing::ExitedWithCode(0), "landed 1");
    std::filesystem::remove(marker);
}
