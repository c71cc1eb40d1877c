// What the helper's reader makes of a picture shown at a size: the price
// of the decode (a part costs its whole; any picture up to the floor
// decodes at every size), a part cut from the whole at that size pixel for
// pixel, BMPs stored from the top, and readers that need no plugin.

#include "Pictures/Decoding/UntrustedPicture.h"
#include "tests/Pictures/JpegSamples.h"
#include "tests/Support/HostilePictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>
#include <string>

using namespace HostilePictures;
using Common::PictureCheck;

namespace {

// `picture` written by Qt's writer of `format` (PNG and BMP are built in).
QByteArray writtenByQt(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The fastest PNG: the pictures here are large.
    writer.setQuality(90);
    return writer.write(picture) ? bytes : QByteArray();
}

std::string sizeText(const QSize& size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

struct PriceCase
{
    const char* label;
    QByteArray bytes;
    QSize shown;
    Qt::AspectRatioMode mode;
    QRect part;
    PictureCheck expected;
    QSize size;
};

} // namespace

// A legitimate picture decodes at every size it is shown, whole and in
// parts: the price of a part is its whole's at the same size, and a
// picture up to the floor (16 Mpx) decodes whatever size it is shown at.
// What costs more than four times the picture shown, past the floor, or
// whose whole at the size shown is past the limits, is still refused.
TEST(ShownPictures, APartCostsItsWholeAndAnyPictureUpToTheFloorDecodes)
{
    const QByteArray png4096 = craftedPng(4096, 4096, false, QColor(30, 140, 60));
    const QByteArray photo = JpegSamples::written(JpegSamples::gradientWithNoise(4752, 3168), {JCS_YCbCr, 2, 2});
    const QByteArray camera = JpegSamples::written(JpegSamples::gradientWithNoise(5472, 3648), {JCS_YCbCr, 2, 1});
    const QByteArray jpeg4096 = JpegSamples::written(JpegSamples::gradientWithNoise(4096, 4096), {JCS_YCbCr, 2, 2});
    const QByteArray photoPng = writtenByQt(JpegSamples::gradientWithNoise(4752, 3168), "PNG");
    const QByteArray bigPng = craftedPng(6000, 6000, false, Qt::red, false);
    const PriceCase cases[] = {
        {"a 4096^2 PNG at 180 x 180", png4096, {180, 180}, Qt::KeepAspectRatio, {}, PictureCheck::Ok, {180, 180}},
        {"a 4096^2 PNG at 1920 x 1080", png4096, {1920, 1080}, Qt::KeepAspectRatio, {}, PictureCheck::Ok,
         {1080, 1080}},
        {"a 4096^2 PNG at 180 x 180, its left strip", png4096, {180, 180}, Qt::KeepAspectRatio, {0, 0, 3, 180},
         PictureCheck::Ok, {3, 180}},
        {"a 4752 x 3168 photo (PNG) as a 1920 x 1080 background", photoPng, {1920, 1080},
         Qt::KeepAspectRatioByExpanding, {}, PictureCheck::Ok, {1920, 1280}},
        {"a 4752 x 3168 photo (JPEG) as a 1920 x 1080 background", photo, {1920, 1080}, Qt::IgnoreAspectRatio, {},
         PictureCheck::Ok, {1920, 1080}},
        {"a 20 Mpx camera JPEG at 1920 x 1080", camera, {1920, 1080}, Qt::IgnoreAspectRatio, {}, PictureCheck::Ok,
         {1920, 1080}},
        {"a 20 Mpx camera JPEG at 1920 x 1080, 1900 x 1080 of it", camera, {1920, 1080}, Qt::IgnoreAspectRatio,
         {20, 0, 1900, 1080}, PictureCheck::Ok, {1900, 1080}},
        {"a 4096^2 JPEG at 160 x 160, a strip of it", jpeg4096, {160, 160}, Qt::KeepAspectRatio, {0, 150, 160, 10},
         PictureCheck::Ok, {160, 10}},
        {"a PNG of 36 Mpx at 1000 x 1000 (its decode nine times the picture shown)", bigPng, {1000, 1000},
         Qt::KeepAspectRatio, {}, PictureCheck::TooLarge, {}},
        {"the same, 100 x 100 of it", bigPng, {1000, 1000}, Qt::KeepAspectRatio, {450, 450, 100, 100},
         PictureCheck::TooLarge, {}},
        {"a 4096^2 PNG at 40000 x 40000 (the whole past the limits), 100 x 100 of it", png4096, {40000, 40000},
         Qt::KeepAspectRatio, {0, 0, 100, 100}, PictureCheck::TooLarge, {}},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        QImage image;
        QSize declared;
        EXPECT_EQ(int(Common::readPictureBytes(c.bytes, image, c.shown, c.mode, c.part, &declared)), int(c.expected));
        if (c.expected == PictureCheck::Ok)
            EXPECT_EQ(image.size(), c.size);
        else
            EXPECT_TRUE(image.isNull());
    }
}

namespace {

struct CutCase
{
    const char* label;
    QByteArray bytes;
    QSize shown;
};

} // namespace

// A part asked at a size shown is exactly the whole decoded at that size
// and cut there, for every format, at sizes each reader reaches directly
// and at sizes it scales to, for parts at the edges and inside.
TEST(ShownPictures, APartIsTheWholeAtThatSizeCutThere)
{
    const QImage picture = JpegSamples::gradientWithNoise(611, 409);
    const QByteArray jpeg = JpegSamples::written(picture, {JCS_YCbCr, 2, 2});
    const QByteArray progressive = JpegSamples::written(picture, {JCS_YCbCr, 2, 1, true});
    const QByteArray grey = JpegSamples::written(picture, {JCS_GRAYSCALE, 1, 1});
    const QByteArray cmyk = JpegSamples::written(picture, {JCS_CMYK, 1, 1});
    const QByteArray png = writtenByQt(picture, "PNG");
    const QByteArray bmp = writtenByQt(picture, "BMP");
    const CutCase cases[] = {
        {"JPEG at its own size", jpeg, QSize()},
        {"JPEG at an exact half", jpeg, {306, 205}},
        {"JPEG scaled down", jpeg, {250, 170}},
        {"JPEG scaled to an eighth and below", jpeg, {60, 40}},
        {"JPEG scaled up", jpeg, {900, 600}},
        {"progressive JPEG scaled down", progressive, {333, 222}},
        {"grey JPEG at its own size", grey, {611, 409}},
        {"grey JPEG scaled down", grey, {200, 300}},
        {"CMYK JPEG at its own size", cmyk, QSize()},
        {"CMYK JPEG scaled down", cmyk, {301, 201}},
        {"PNG at its own size", png, QSize()},
        {"PNG scaled down", png, {250, 170}},
        {"PNG scaled up", png, {700, 500}},
        {"BMP at its own size", bmp, QSize()},
        {"BMP scaled down", bmp, {250, 170}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        QImage whole;
        ASSERT_EQ(int(Common::readPictureBytes(c.bytes, whole, c.shown, Qt::IgnoreAspectRatio)), int(PictureCheck::Ok));
        whole = whole.convertToFormat(QImage::Format_RGB32);
        const QRect all = whole.rect();
        const QRect parts[] = {QRect(0, 0, all.width(), 1),
                               QRect(0, all.height() - 3, all.width(), 3),
                               QRect(all.width() - 1, 0, 1, all.height()),
                               QRect(all.width() / 3, all.height() / 4, all.width() / 2, all.height() / 2),
                               QRect(7, 5, all.width() - 14, all.height() - 10)};
        for (const QRect& part : parts) {
            SCOPED_TRACE(sizeText(part.size()) + " at " + std::to_string(part.x()) + ", " + std::to_string(part.y()));
            QImage cut;
            ASSERT_EQ(int(Common::readPictureBytes(c.bytes, cut, c.shown, Qt::IgnoreAspectRatio, part)),
                      int(PictureCheck::Ok));
            EXPECT_TRUE(cut.convertToFormat(QImage::Format_RGB32) == whole.copy(part));
        }
    }
}

namespace {

// `picture` as a BMP of 32 bits a pixel (Qt's writer writes 24), rows
// from the bottom.
QByteArray bmpOf32Bits(const QImage& picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = pixels.width() * 4;
    QByteArray bytes(14 + 40 + rowBytes * pixels.height(), '\0');
    char* at = bytes.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), at + 2);
    qToLittleEndian<quint32>(14 + 40, at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(pixels.width(), at + 18);
    qToLittleEndian<qint32>(pixels.height(), at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(32, at + 28);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(pixels.height() - 1 - y));
        for (int x = 0; x < pixels.width(); ++x)
            qToLittleEndian<quint32>(row[x], at + 54 + y * rowBytes + x * 4);
    }
    return bytes;
}

// `bmp` with its rows stored from the top: the rows in the other order and
// the height negative.
QByteArray storedFromTheTop(const QByteArray& bmp)
{
    const auto* data = reinterpret_cast<const uchar*>(bmp.constData());
    const int offset = qFromLittleEndian<qint32>(data + 10);
    const int width = qFromLittleEndian<qint32>(data + 18);
    const int height = qFromLittleEndian<qint32>(data + 22);
    const int depth = qFromLittleEndian<quint16>(data + 28);
    const int rowBytes = (width * depth + 31) / 32 * 4;
    QByteArray flipped = bmp;
    for (int row = 0; row < height; ++row)
        flipped.replace(offset + row * rowBytes, rowBytes, bmp.mid(offset + (height - 1 - row) * rowBytes, rowBytes));
    qToLittleEndian<qint32>(-height, flipped.data() + 22);
    return flipped;
}

} // namespace

// A BMP stored from the top (a negative height) declares its size as a
// positive one and decodes right side up, whole and in parts, at 24 and
// 32 bits and with a palette.
TEST(ShownPictures, ABmpStoredFromTheTopDecodesRightSideUp)
{
    const QImage picture = JpegSamples::gradientWithNoise(37, 23);
    const struct
    {
        const char* label;
        QByteArray bytes;
        int depth;
    } cases[] = {
        {"24 bits", writtenByQt(picture, "BMP"), 24},
        {"32 bits", bmpOf32Bits(picture), 32},
        {"8 bits with a palette", writtenByQt(picture.convertToFormat(QImage::Format_Indexed8), "BMP"), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray& fromTheBottom = c.bytes;
        ASSERT_GT(fromTheBottom.size(), 30);
        ASSERT_EQ(qFromLittleEndian<quint16>(fromTheBottom.constData() + 28), c.depth);
        const QByteArray fromTheTop = storedFromTheTop(fromTheBottom);
        QSize declared;
        EXPECT_EQ(int(Common::readPictureSize(fromTheTop, declared)), int(PictureCheck::Ok));
        EXPECT_EQ(declared, QSize(37, 23));
        for (const QSize& shown : {QSize(), QSize(20, 12)}) {
            for (const QRect& part : {QRect(), QRect(0, 0, 5, 4)}) {
                QImage expected;
                QImage decoded;
                ASSERT_EQ(int(Common::readPictureBytes(fromTheBottom, expected, shown, Qt::IgnoreAspectRatio, part)),
                          int(PictureCheck::Ok));
                EXPECT_EQ(int(Common::readPictureBytes(fromTheTop, decoded, shown, Qt::IgnoreAspectRatio, part,
                                                       &declared)),
                          int(PictureCheck::Ok));
                EXPECT_EQ(declared, QSize(37, 23));
                EXPECT_TRUE(decoded.convertToFormat(QImage::Format_RGB32)
                            == expected.convertToFormat(QImage::Format_RGB32));
            }
        }
    }
}

namespace {

// In the child: with no plugin folder at all, a PNG, a BMP and a JPEG
// decode; no image plugin is loaded. Ends with 0 when all held.
[[noreturn]] void decodeWithoutPlugins()
{
    QCoreApplication::setLibraryPaths({});
    const QImage picture = JpegSamples::gradientWithNoise(64, 48);
    const QByteArray pictures[] = {writtenByQt(picture, "PNG"), writtenByQt(picture, "BMP"),
                                   JpegSamples::written(picture, {JCS_YCbCr, 2, 2})};
    int decoded = 0;
    for (const QByteArray& bytes : pictures) {
        QImage image;
        if (Common::readPictureBytes(bytes, image, QSize(32, 24), Qt::KeepAspectRatio) == PictureCheck::Ok
            && image.size() == QSize(32, 24))
            ++decoded;
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool plugins = !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("imageformats");
    std::fprintf(stderr, "decoded %d of 3, image plugins loaded: %s\n", decoded, plugins ? "yes" : "no");
    std::fflush(stderr);
    std::_Exit(decoded == 3 && !plugins ? 0 : 3);
}

} // namespace

// The helper's readers need no image plugin: with no plugin folder (as
// the confined helper runs) every allowed format decodes.
TEST(ShownPicturesDeathTest, EveryFormatDecodesWithoutAnyImagePlugin)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(decodeWithoutPlugins(), ::testing::ExitedWithCode(0), "decoded 3 of 3, image plugins loaded: no");
}
