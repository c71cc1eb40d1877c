// The filters run on a picture's bytes before any reader sees them, each on
// its own, so that a fault in one shows as itself: the signature check
// that names the format, the PNG cut to its critical chunks, the JPEG scan
// count, and the check that a BMP holds all its rows.

#include "Pictures/Decoding/BmpPixels.h"
#include "Pictures/Decoding/JpegScans.h"
#include "Pictures/Decoding/PngCriticalChunks.h"
#include "Pictures/Decoding/UntrustedPicture.h"
#include "Pictures/PictureFormat.h"
#include "tests/Pictures/JpegSamples.h"
#include "tests/Support/HostilePictures.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cstdint>
#include <string>
#include <vector>

using namespace HostilePictures;
using Common::PictureCheck;
using Pictures::PictureFormat;

namespace {

QByteArray little16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

QByteArray little32(qint64 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(quint32(value), bytes.data());
    return bytes;
}

// A BMP's file header and an info header of `headerSize` bytes (12: the
// core header, 40 and up: the later ones) for width x height (a negative
// height: rows from the top) at `depth` bits, `compression`, `planes`;
// `paletteBytes` of colour table follow, and the pixels at once after.
QByteArray bmpHeaders(int width, int height, int depth, int compression = 0, int headerSize = 40, int planes = 1,
                      int paletteBytes = 0)
{
    QByteArray info;
    if (headerSize == 12) {
        info = little32(12) + little16(width) + little16(height) + little16(planes) + little16(depth);
    } else {
        info = little32(headerSize) + little32(width) + little32(height) + little16(planes) + little16(depth)
            + little32(compression) + QByteArray(20, '\0');
        info += QByteArray(headerSize - info.size(), '\0');
    }
    const int offset = 14 + headerSize + paletteBytes;
    return QByteArray("BM") + little32(0) + little32(0) + little32(offset) + info + QByteArray(paletteBytes, '\x40');
}

// An uncompressed BMP whose rows (each padded to four bytes) are all there.
QByteArray bmpWithRows(int width, int height, int depth, int headerSize = 40)
{
    const int paletteBytes = depth <= 8 ? (headerSize == 12 ? 3 : 4) * (1 << depth) : 0;
    const int rowBytes = (width * depth + 31) / 32 * 4;
    return bmpHeaders(width, height, depth, 0, headerSize, 1, paletteBytes)
        + QByteArray(rowBytes * std::abs(height), '\x11');
}

struct BmpCase
{
    const char* label;
    QByteArray bytes;
    bool holds;
};

} // namespace

// Every row an uncompressed BMP declares must lie within its bytes, from
// the bottom or from the top, at every depth and with either header; run-
// length encoded pixels must reach their end code or their last row.
TEST(BmpPixels, HoldsEveryRowItDeclaresAndNotOneLess)
{
    const int rowOf24 = (5 * 24 + 31) / 32 * 4;
    const QByteArray whole24 = bmpWithRows(5, 3, 24);
    const QByteArray topDown24 = bmpWithRows(5, -3, 24);
    const QByteArray whole8 = bmpWithRows(7, 4, 8);
    const QByteArray core24 = bmpWithRows(5, 3, 24, 12);
    // Runs of 8 bits: two rows of 4 pixels, each ended, then the end code.
    const QByteArray runs = QByteArray("\x04\x01\x00\x00\x04\x02\x00\x00", 8);
    const QByteArray rle8 = bmpHeaders(4, 2, 8, 1, 40, 1, 1024) + runs + QByteArray("\x00\x01", 2);
    const QByteArray rle8Rows = bmpHeaders(4, 2, 8, 1, 40, 1, 1024) + runs;
    const BmpCase cases[] = {
        {"24 bits, every row", whole24, true},
        {"24 bits, cut by one row", whole24.left(whole24.size() - rowOf24), false},
        {"24 bits, cut by one byte", whole24.left(whole24.size() - 1), false},
        {"24 bits, bytes after its rows", whole24 + QByteArray(100, '\0'), true},
        {"24 bits from the top, every row", topDown24, true},
        {"24 bits from the top, cut by one row", topDown24.left(topDown24.size() - rowOf24), false},
        {"32 bits from the top, every row", bmpWithRows(3, -2, 32), true},
        {"32 bits from the top, cut by one row", bmpWithRows(3, -2, 32).left(bmpWithRows(3, -2, 32).size() - 12),
         false},
        {"8 bits with a palette, every row", whole8, true},
        {"8 bits with a palette, cut by one row", whole8.left(whole8.size() - 8), false},
        {"8 bits from the top, every row", bmpWithRows(7, -4, 8), true},
        {"1 bit, 9 across (one padded word a row), every row", bmpWithRows(9, 3, 1), true},
        {"1 bit, cut by one row", bmpWithRows(9, 3, 1).left(bmpWithRows(9, 3, 1).size() - 4), false},
        {"the core header, every row", core24, true},
        {"the core header, cut by one row", core24.left(core24.size() - rowOf24), false},
        {"runs of 8 bits up to the end code", rle8, true},
        {"runs of 8 bits, every row ended", rle8Rows, true},
        {"runs of 8 bits cut in the last row", rle8Rows.left(rle8Rows.size() - 2), false},
        {"pixels past the end of the bytes", bmpHeaders(5, 3, 24).replace(10, 4, little32(100000)), false},
        {"no rows at all", bmpHeaders(5, 3, 24), false},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Pictures::bmpHoldsItsPixels(c.bytes), c.holds);
    }
}

namespace {

// A PNG of `chunks` between the signature and the end: each a type and its
// data.
QByteArray pngOf(const std::vector<std::pair<const char*, QByteArray>>& chunks)
{
    QByteArray bytes("\x89PNG\r\n\x1A\n", 8);
    for (const auto& [type, data] : chunks)
        bytes += pngChunk(type, data);
    return bytes;
}

QByteArray header(int width, int height, int colourType = 2)
{
    QByteArray data;
    appendBig32(data, quint32(width));
    appendBig32(data, quint32(height));
    data += char(8);
    data += char(colourType);
    data += QByteArray(3, '\0');
    return data;
}

struct PngCase
{
    const char* label;
    QByteArray bytes;
    // What is kept (empty: refused).
    QByteArray kept;
};

} // namespace

// The chunks a PNG's pixels need, and no other, are kept in their order up
// to the end chunk; a PNG whose chunks lie is refused whole.
TEST(PngCriticalChunks, KeepsOnlyWhatThePixelsNeedAndRefusesChunksThatLie)
{
    const QByteArray ihdr = header(2, 2);
    const QByteArray data("\x78\x9C\x01\x02", 4);
    const QByteArray plain = pngOf({{"IHDR", ihdr}, {"IDAT", data}, {"IEND", {}}});
    const QByteArray palette =
        pngOf({{"IHDR", header(2, 2, 3)}, {"PLTE", QByteArray(6, '\x20')}, {"tRNS", "\x80"}, {"IDAT", data},
               {"IEND", {}}});
    QByteArray tooLong = plain;
    // The data chunk's length, past what is left.
    tooLong.replace(8 + 25, 4, QByteArray("\x00\x01\x00\x00", 4));
    QByteArray hugeLength = plain;
    hugeLength.replace(8 + 25, 4, QByteArray("\x80\x00\x00\x00", 4));
    const PngCase cases[] = {
        {"header, data and end alone", plain, plain},
        {"text, profile, animation and private chunks left out",
         pngOf({{"IHDR", ihdr}, {"tEXt", "a\0b"}, {"iCCP", "p\0\0xyz"}, {"acTL", QByteArray(8, '\0')},
                {"IDAT", data}, {"zTXt", "k\0\0zz"}, {"prVt", "x"}, {"IEND", {}}}),
         plain},
        {"a palette and its transparency kept in their order", palette, palette},
        {"the data in several chunks kept", pngOf({{"IHDR", ihdr}, {"IDAT", data}, {"IDAT", data}, {"IEND", {}}}),
         pngOf({{"IHDR", ihdr}, {"IDAT", data}, {"IDAT", data}, {"IEND", {}}})},
        {"chunks after the end dropped", plain + pngChunk("IDAT", data), plain},
        {"a text bomb: none of its texts kept", textBombPng(4, 1 << 16, Qt::red),
         craftedPng(32, 32, false, Qt::red)},
        {"no end chunk", pngOf({{"IHDR", ihdr}, {"IDAT", data}}), {}},
        {"a first chunk that is no header", pngOf({{"IDAT", data}, {"IHDR", ihdr}, {"IEND", {}}}), {}},
        {"a header of the wrong length", pngOf({{"IHDR", ihdr + "x"}, {"IDAT", data}, {"IEND", {}}}), {}},
        {"a length past the bytes left", tooLong, {}},
        {"a length of 2^31", hugeLength, {}},
        {"cut in the middle of a chunk", plain.left(plain.size() - 6), {}},
        {"no PNG signature", plain.mid(1), {}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Pictures::criticalChunksOf(c.bytes).toHex().toStdString(), c.kept.toHex().toStdString());
    }
}

namespace {

// The JPEG with a comment segment holding `text` after its start marker.
QByteArray withComment(const QByteArray& jpeg, const QByteArray& text)
{
    QByteArray segment("\xFF\xFE", 2);
    segment += char((text.size() + 2) >> 8);
    segment += char((text.size() + 2) & 0xFF);
    return jpeg.left(2) + segment + text + jpeg.mid(2);
}

struct ScanCase
{
    const char* label;
    QByteArray bytes;
    int scans;
    PictureCheck expected;
};

} // namespace

// The scans are counted by their markers as a decoder meets them: markers
// inside a segment, restart markers and stuffed bytes in the data are no
// scans. A picture of up to 100 scans is decoded (encoders write about
// ten); one of 101 is refused before it is decoded.
TEST(JpegScans, CountsEveryScanAndRefusesPastOneHundred)
{
    const QImage picture = JpegSamples::gradientWithNoise(64, 48);
    const QByteArray baseline = JpegSamples::written(picture, {JCS_YCbCr, 2, 2});
    const QByteArray progressive = JpegSamples::written(picture, {JCS_YCbCr, 2, 2, true});
    const auto scans = [&picture](int count) {
        return JpegSamples::written(picture, {JCS_GRAYSCALE, 1, 1, false, false, 0, 85, count});
    };
    const int firstScan = progressive.indexOf(QByteArray("\xFF\xDA", 2));
    const QByteArray cutBeforeSecond = progressive.left(progressive.indexOf(QByteArray("\xFF\xDA", 2), firstScan + 2));
    const ScanCase cases[] = {
        {"one scan", baseline, 1, PictureCheck::Ok},
        {"one scan with restart markers in its data", JpegSamples::written(picture, {JCS_YCbCr, 2, 2, false, false, 1}),
         1, PictureCheck::Ok},
        {"a scan marker inside a comment", withComment(baseline, QByteArray("\xFF\xDA\x00\x08", 4)), 1,
         PictureCheck::Ok},
        {"fill bytes before the markers", baseline.left(2) + QByteArray(5, '\xFF') + baseline.mid(2), 1,
         PictureCheck::Ok},
        {"the library's progression", progressive, 10, PictureCheck::Ok},
        {"99 scans", scans(99), 99, PictureCheck::Ok},
        {"100 scans", scans(100), 100, PictureCheck::Ok},
        {"101 scans", scans(101), 101, PictureCheck::Unreadable},
        {"127 scans (counted up to one past the limit)", scans(127), 101, PictureCheck::Unreadable},
        {"a scan bomb of 20,000 scans", manyScansJpeg(20000), 101, PictureCheck::Unreadable},
        {"cut before its second scan", cutBeforeSecond, 1, PictureCheck::Unreadable},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.isEmpty());
        EXPECT_EQ(Pictures::jpegScanCount(c.bytes), c.scans);
        QImage image;
        EXPECT_EQ(int(Common::readPictureBytes(c.bytes, image, QSize(32, 24), Qt::KeepAspectRatio)),
                  int(c.expected));
    }
}

namespace {

struct SignatureCase
{
    const char* label;
    QByteArray bytes;
    PictureFormat format;
};

} // namespace

// The format is named by the first bytes alone: PNG's eight, JPEG's FF D8
// FF, a BMP's file and info headers of a known size with one plane and a
// depth a bitmap has; anything else, however close, is no format at all.
TEST(PictureFormat, NamesTheFormatByItsSignatureAlone)
{
    const QByteArray bmp = bmpWithRows(2, 2, 24);
    const QByteArray png("\x89PNG\r\n\x1A\n", 8);
    const SignatureCase cases[] = {
        {"PNG's signature", png + "rest", PictureFormat::Png},
        {"PNG's signature, one byte short", png.left(7), PictureFormat::None},
        {"PNG's signature, one byte wrong", QByteArray("\x89PNG\r\n\x1A\r", 8), PictureFormat::None},
        {"JPEG's start and a marker", QByteArray("\xFF\xD8\xFF\xE0", 4), PictureFormat::Jpeg},
        {"JPEG's start alone", QByteArray("\xFF\xD8", 2), PictureFormat::None},
        {"JPEG's start and no marker", QByteArray("\xFF\xD8\x00\xE0", 4), PictureFormat::None},
        {"a BMP of the version 3 header", bmp, PictureFormat::Bmp},
        {"a BMP of the core header", bmpWithRows(2, 2, 24, 12), PictureFormat::Bmp},
        {"a BMP of the version 4 header", bmpHeaders(2, 2, 24, 0, 108), PictureFormat::Bmp},
        {"a BMP of the version 5 header", bmpHeaders(2, 2, 24, 0, 124), PictureFormat::Bmp},
        {"a BMP of the 52-byte header", bmpHeaders(2, 2, 24, 0, 52), PictureFormat::Bmp},
        {"a BMP of the 56-byte header", bmpHeaders(2, 2, 24, 0, 56), PictureFormat::Bmp},
        {"a BMP of 16 bits", bmpHeaders(2, 2, 16), PictureFormat::Bmp},
        {"a BMP of an OS/2 2 header (64 bytes)", bmpHeaders(2, 2, 24, 0, 64), PictureFormat::None},
        {"a BMP of two planes", bmpHeaders(2, 2, 24, 0, 40, 2), PictureFormat::None},
        {"a BMP of 2 bits", bmpHeaders(2, 2, 2), PictureFormat::None},
        {"a BMP whose pixels start inside its header", bmp.left(10) + little32(20) + bmp.mid(14),
         PictureFormat::None},
        {"a BMP cut in its info header", bmp.left(20), PictureFormat::None},
        {"a GIF", QByteArray("GIF89a\x01\x00\x01\x00", 10), PictureFormat::None},
        {"an SVG", svgSquare("#102030"), PictureFormat::None},
        {"an ICO", iconHolding(pngBytes(4, 4, Qt::red)), PictureFormat::None},
        {"a TIFF", QByteArray("II*\x00\x08\x00\x00\x00", 8), PictureFormat::None},
        {"a WebP", QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16), PictureFormat::None},
        {"nothing", QByteArray(), PictureFormat::None},
    };
    for (const SignatureCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(int(Pictures::formatOf(c.bytes)), int(c.format));
    }
}
