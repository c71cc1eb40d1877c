#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "Controller/ControllerFacade.h"
#include "Controller/UntrustedPicture.h"
#include "Controller/QZCController.h"
#include "Model/ProjectRoot.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPointer>

namespace {

QByteArray pngBytes(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A JPEG of a few hundred bytes whose header declares width x height: the
// shape of a decompression bomb.
QByteArray declaredJpeg(int width, int height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    const int frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return QByteArray();
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

const std::string settingsType = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";
const std::string presetType = "ID_RESSTR_LISTS_IMAGETYPE_PRESET";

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

TEST_F(ImageCaches, ProjectImagesAreReadOnceWithAThumbnail)
{
    link.images[4] = pngBytes(400, 200, Qt::red);
    link.imageNames[4] = "Stage";
    link.images[5] = QByteArray("not a picture");
    const QZCFileImagesCache::ImageInfo* info = files.imageInfo(4);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(files.imageInfo(4), info);
    EXPECT_EQ(info->size, QSize(400, 200));
    EXPECT_EQ(info->dataSize, link.images[4].size());
    EXPECT_EQ(info->name, QStringLiteral("Stage"));
    const int side = QZCFileImagesCache::thumbnailSide();
    const QPixmap thumbnail = files.thumbnail(4);
    EXPECT_LE(thumbnail.width(), side);
    EXPECT_LE(thumbnail.height(), side);
    EXPECT_EQ(thumbnail.toImage().pixelColor(thumbnail.width() / 2, thumbnail.height() / 2), QColor(Qt::red));

    for (const int missing : {5, 6}) {
        EXPECT_EQ(files.imageInfo(missing), nullptr);
        EXPECT_TRUE(files.pixmap(missing).isNull());
        EXPECT_TRUE(files.thumbnail(missing).isNull());
        EXPECT_FALSE(files.imageSize(missing).isValid());
        EXPECT_EQ(files.imageDataSize(missing), 0);
        EXPECT_EQ(files.imageName(missing), QString());
    }
}

TEST_F(ImageCaches, AddImageStoresOnlyPictures)
{
    EXPECT_EQ(files.addImage(QByteArray("plain text"), QStringLiteral("bad")), -1);
    EXPECT_EQ(link.addImageCalls, 0);
    EXPECT_TRUE(link.images.empty());

    const int id = files.addImage(pngBytes(20, 10, Qt::blue), QStringLiteral("Logo"));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(link.imageNames[0], "Logo");
    EXPECT_EQ(files.imageSize(id), QSize(20, 10));
    EXPECT_EQ(files.thumbnail(id).size(), QSize(20, 10)); // smaller than the box: unchanged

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
        EXPECT_EQ(files.imageInfo(id), nullptr);
        EXPECT_TRUE(files.pixmap(id).isNull());
        const ScaledPixmapRef shown = scaled.scaledPixmap(settingsType, id, Qt::KeepAspectRatio, 400, 300);
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown->pixmap().isNull());
        EXPECT_EQ(files.addImage(link.images[id], QStringLiteral("bomb")), -1);
    }
    EXPECT_EQ(files.pixmap(4).size(), QSize(40, 20));
    EXPECT_EQ(scaled.scaledPixmap(settingsType, 4, Qt::KeepAspectRatio, 20, 20)->pixmap().size(), QSize(20, 10));
}

TEST_F(ImageCaches, SameKeySameObjectWhileHeldAndDroppedWhenNobodyHoldsIt)
{
    link.images[1] = pngBytes(300, 100, Qt::green);
    ScaledPixmapRef first = scaled.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 90, 90);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->pixmap().size(), QSize(90, 30));
    ScaledPixmapRef again = scaled.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 90, 90);
    EXPECT_EQ(again.data(), first.data());
    ScaledPixmapRef otherMode = scaled.scaledPixmap(settingsType, 1, Qt::IgnoreAspectRatio, 90, 90);
    ScaledPixmapRef otherWidth = scaled.scaledPixmap(settingsType, 1, Qt::KeepAspectRatio, 91, 90);
    EXPECT_NE(otherMode.data(), first.data());
    EXPECT_NE(otherWidth.data(), first.data());
    EXPECT_EQ(scaled.size(), 3u);

    QPointer<QPixmapObject> watched = first.data();
    first = ScaledPixmapRef();
    EXPECT_FALSE(watched.isNull()); // still held by "again"
    again = ScaledPixmapRef();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(scaled.size(), 2u);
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
    EXPECT_EQ(fresh->pixmap().toImage().pixelColor(10, 5), QColor(Qt::magenta));
}

// The controller's own decoding of a project's stored pictures checks their
// declared size the same way: a picture over the limits leaves the pixmap
// empty and still tells its byte count.
TEST(FacadeProjectImages, PicturesOverTheLimitsAreNotDecoded)
{
    const struct
    {
        const char* label;
        QByteArray bytes;
        QSize decoded; // empty: not decoded
    } cases[] = {
        {"a small picture", pngBytes(40, 20, Qt::red), QSize(40, 20)},
        {"too wide and too tall", declaredJpeg(30000, 30000), QSize()},
        {"each side fits, the pixel count does not", declaredJpeg(16000, 16000), QSize()},
    };
    TRLN_Communications::DataManager registry;
    ControllerFacade facade(std::make_unique<QZCController>(registry));
    auto project = std::make_unique<ProjectRoot>();
    for (std::size_t id = 0; id < std::size(cases); ++id) {
        auto image = std::make_unique<ImageInfo>();
        image->ImageId = static_cast<int>(id);
        image->setData(reinterpret_cast<const unsigned char*>(cases[id].bytes.constData()),
                       static_cast<std::size_t>(cases[id].bytes.size()));
        project->Config->Images->append(std::move(image));
    }
    facade.controller().replaceProject(std::move(project), "", 1);
    for (std::size_t id = 0; id < std::size(cases); ++id) {
        SCOPED_TRACE(cases[id].label);
        ASSERT_FALSE(cases[id].bytes.isEmpty());
        QPixmap pixmap;
        int length = -1;
        facade.loadImagePixmap(static_cast<int>(id), pixmap, &length);
        EXPECT_EQ(length, cases[id].bytes.size());
        EXPECT_EQ(pixmap.isNull() ? QSize() : pixmap.size(), cases[id].decoded);
    }
}
