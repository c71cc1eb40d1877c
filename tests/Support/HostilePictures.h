#pragma once

// Picture bytes for the tests of the picture road: ordinary pictures in one
// colour, pictures whose headers declare more than their bytes hold, and
// the hostile pictures a controller file may carry (text-chunk bombs,
// formats outside the allow-list, JPEGs of endless scans, SVGs that name
// files, SVGZs of a gigabyte inflated). Drawn with Qt: only programs that
// link Qt5::Gui include it; those that call svgzOfSpaces link zlib too.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <QtGlobal>

#include <zlib.h>

#include <algorithm>

namespace HostilePictures {

// `image` in one colour, written in `format` (progressive where the format
// has scans); empty when it could not be written.
inline QByteArray encoded(QImage image, const QColor& colour, const char* format, bool progressive = false)
{
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

inline QByteArray pngBytes(int width, int height, const QColor& colour)
{
    return encoded(QImage(width, height, QImage::Format_ARGB32), colour, "PNG");
}

// The JPEG with the frame at `marker` (SOF0, SOF2...) declaring width x
// height; empty when it has no such frame.
inline QByteArray withJpegFrameSize(QByteArray bytes, const char* marker, int width, int height)
{
    const int frame = bytes.indexOf(QByteArray(marker, 2));
    if (frame < 0)
        return QByteArray();
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

// A JPEG of a few hundred bytes whose header declares width x height: the
// shape of a decompression bomb.
inline QByteArray declaredJpeg(int width, int height)
{
    return withJpegFrameSize(encoded(QImage(16, 16, QImage::Format_RGB32), Qt::red, "JPEG"), "\xFF\xC0", width, height);
}

// The same with the progressive frame (SOF2) a JPEG of several scans
// carries: its decoder keeps every coefficient of the declared size.
inline QByteArray declaredProgressiveJpeg(int width, int height)
{
    return withJpegFrameSize(encoded(QImage(64, 64, QImage::Format_RGB32), QColor(200, 60, 40), "jpeg", true),
                             "\xFF\xC2", width, height);
}

// A progressive JPEG of 64 x 64 followed, before its end, by `scans` more
// scans of no data: each one a pass over all its coefficients.
inline QByteArray manyScansJpeg(int scans)
{
    QByteArray bytes = encoded(QImage(64, 64, QImage::Format_RGB32), QColor(40, 60, 200), "jpeg", true);
    const int end = bytes.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const int firstScan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    if (end < 0 || firstScan < 0)
        return QByteArray();
    // A refinement scan of the DC coefficients of the first component:
    // SOS, one component, spectral 0..0, approximation 1 -> 0.
    const QByteArray scan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x10\x00", 11);
    bytes.insert(end, scan.repeated(scans));
    return bytes;
}

// The CRC-32 of PNG chunks.
inline quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void appendBig32(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    appendBig32(chunk, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    chunk.append(typed);
    appendBig32(chunk, pngCrc(typed));
    return chunk;
}

// An RGB PNG of width x height in one colour, written row by row or in the
// seven passes of an interlaced one; without `pixels` only its header says
// anything true (its data is a few bytes). `beforeData` goes between the
// header and the data.
inline QByteArray craftedPng(int width, int height, bool interlaced, const QColor& colour, bool pixels = true,
                             const QByteArray& beforeData = QByteArray())
{
    QByteArray header;
    appendBig32(header, quint32(width));
    appendBig32(header, quint32(height));
    header.append(QByteArray("\x08\x02\x00\x00", 4));
    header.append(char(interlaced ? 1 : 0));
    QByteArray raw;
    if (pixels) {
        const auto rows = [&](int across, int down) {
            if (across <= 0 || down <= 0)
                return;
            QByteArray row(1 + 3 * across, 0);
            for (int x = 0; x < across; ++x) {
                row[1 + 3 * x] = char(colour.red());
                row[2 + 3 * x] = char(colour.green());
                row[3 + 3 * x] = char(colour.blue());
            }
            for (int y = 0; y < down; ++y)
                raw.append(row);
        };
        if (interlaced) {
            const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
            for (const auto& pass : passes)
                rows((width - pass[0] + pass[2] - 1) / pass[2], (height - pass[1] + pass[3] - 1) / pass[3]);
        } else {
            rows(width, height);
        }
    } else {
        raw = QByteArray(16, 0);
    }
    // qCompress puts the length before the zlib stream.
    const QByteArray data = qCompress(raw, 6).mid(4);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + beforeData + pngChunk("IDAT", data)
        + pngChunk("IEND", QByteArray());
}

// A PNG of 32 x 32 in one colour carrying `chunks` compressed text chunks
// (zTXt and international iTXt in turn) that each inflate to `inflated`
// bytes: a reader that checks the text inflates all of them.
inline QByteArray textBombPng(int chunks, int inflated, const QColor& colour)
{
    const QByteArray compressed = qCompress(QByteArray(inflated, ' '), 9).mid(4);
    // Keyword, then the compression method (zlib); an iTXt has the
    // compression flag before it, and an empty language and translated
    // keyword after it.
    const QByteArray keyword = QByteArray("Comment") + char(0);
    const QByteArray text = keyword + char(0) + compressed;
    const QByteArray international = keyword + char(1) + char(0) + char(0) + char(0) + compressed;
    const QByteArray pair = pngChunk("zTXt", text) + pngChunk("iTXt", international);
    QByteArray all = pair.repeated(chunks / 2);
    if (chunks % 2 != 0)
        all.append(pngChunk("zTXt", text));
    return craftedPng(32, 32, false, colour, true, all);
}

// A BMP whose header declares width x height, over the pixels of a small
// one.
inline QByteArray declaredBmp(int width, int height)
{
    QByteArray bytes = encoded(QImage(32, 32, QImage::Format_RGB32), QColor(90, 20, 160), "BMP");
    for (int at = 0; at < 4; ++at) {
        bytes[18 + at] = char((width >> (8 * at)) & 0xFF);
        bytes[22 + at] = char((height >> (8 * at)) & 0xFF);
    }
    return bytes;
}

// The uncompressed BMP `bmp` with its rows stored from the top, as a
// negative height says: the same picture.
inline QByteArray storedFromTheTop(const QByteArray& bmp)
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

inline QByteArray svgSquare(const char* colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                      "<rect width=\"100\" height=\"100\" fill=\"")
        + colour + "\"/></svg>";
}

// An SVG of 100 x 100 whose one image names `path` (a device, a FIFO, a
// picture on the disk).
inline QByteArray svgNaming(const char* path)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"100\" height=\"100\"><image width=\"100\" height=\"100\" xlink:href=\"")
        + path + "\"/></svg>";
}

// An SVG of 100 x 100 whose one image is `png`, held in a data: URI.
inline QByteArray svgEmbedding(const QByteArray& png)
{
    return svgNaming((QByteArray("data:image/png;base64,") + png.toBase64()).constData());
}

// An SVG of 100 x 100 drawing `count` paths, each a line across it.
inline QByteArray svgPaths(int count)
{
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">");
    for (int at = 0; at < count; ++at)
        svg += "<path d=\"M" + QByteArray::number(at % 100) + " 0L" + QByteArray::number(99 - at % 100)
            + " 100\" stroke=\"#2040A0\"/>";
    return svg + "</svg>";
}

// An SVGZ, gzip as zlib writes it, of an SVG of 100 x 100 holding `spaces`
// spaces between its tags: a file of about a thousandth of that, written a
// mebibyte at a time (the spaces are never held whole). Empty when zlib
// fails.
inline QByteArray svgzOfSpaces(qint64 spaces)
{
    z_stream stream {};
    // 16 over the window bits: a gzip header and trailer; run-length
    // matches are all spaces need.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_RLE) != Z_OK)
        return QByteArray();
    QByteArray out;
    bool failed = false;
    const auto deflated = [&](const QByteArray& in, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        stream.avail_in = uInt(in.size());
        char piece[65536];
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(piece);
            stream.avail_out = sizeof piece;
            result = deflate(&stream, flush);
            out.append(piece, int(sizeof piece - stream.avail_out));
        } while (result == Z_OK && (stream.avail_out == 0 || stream.avail_in > 0));
        failed = failed || result == Z_STREAM_ERROR || (flush == Z_FINISH && result != Z_STREAM_END);
    };
    deflated("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">", Z_NO_FLUSH);
    const QByteArray mebibyte(1 << 20, ' ');
    for (qint64 left = spaces; left > 0; left -= mebibyte.size())
        deflated(left >= mebibyte.size() ? mebibyte : mebibyte.left(int(left)), Z_NO_FLUSH);
    deflated("</svg>", Z_FINISH);
    deflateEnd(&stream);
    return failed ? QByteArray() : out;
}

// An ICO (or, with `cursor`, a CUR) whose one 16 x 16 entry holds `png`.
inline QByteArray iconHolding(const QByteArray& png, bool cursor = false)
{
    QByteArray bytes;
    const auto little16 = [&bytes](int value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char((value >> 8) & 0xFF));
    };
    const auto little32 = [&little16](int value) {
        little16(value & 0xFFFF);
        little16((value >> 16) & 0xFFFF);
    };
    little16(0);
    little16(cursor ? 2 : 1);
    little16(1);
    bytes.append(char(16));
    bytes.append(char(16));
    bytes.append(char(0));
    bytes.append(char(0));
    little16(1);
    little16(32);
    little32(png.size());
    little32(6 + 16);
    return bytes + png;
}

// The bytes cut at `share` of their length.
inline QByteArray cut(const QByteArray& bytes, double share)
{
    return bytes.left(int(bytes.size() * share));
}

// The bytes with `length` of them from `from` on overwritten.
inline QByteArray overwritten(QByteArray bytes, int from, int length)
{
    for (int at = std::max(0, from); at < from + length && at < bytes.size(); ++at)
        bytes[at] = char(0xA5 ^ at);
    return bytes;
}

// The bytes with a stretch from `share` of their length on overwritten.
inline QByteArray damaged(const QByteArray& bytes, double share, int length = 64)
{
    return overwritten(bytes, int(bytes.size() * share), length);
}

// The JPEG with the middle of its first scan's data overwritten. Empty
// when it has no scan long enough to damage.
inline QByteArray jpegWithScanDamaged(const QByteArray& jpeg)
{
    const int scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const int end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    if (scan < 0 || end < scan + 4)
        return QByteArray();
    const int data = scan + 2 + ((quint8(jpeg[scan + 2]) << 8) | quint8(jpeg[scan + 3]));
    if (end - data < 32)
        return QByteArray();
    return overwritten(jpeg, data + (end - data) / 2 - 8, 16);
}

} // namespace HostilePictures
