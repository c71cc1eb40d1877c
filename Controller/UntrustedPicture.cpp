/*
 * Reads pictures from files or bytes under limits on stored bytes, side length and pixel count.
 * The byte limit comes first, then checkSize asks the reader for the picture's size, and decode
 * reads pixels only if that size is accepted. readPictureSize stops after the size check. The
 * caller's image is written only when the result is Ok.
 */
#include "Controller/UntrustedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <new>

namespace Common {

namespace {

PictureCheck checkSize(QImageReader& reader, QSize& size)
{
    reader.setDecideFormatFromContent(true);
    size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return PictureCheck::Unreadable;
    // Both limits are needed: 16384 by 4096 is exactly the allowed pixel count and passes, while
    // 16384 by 4097 keeps to the side limit but is too large.
    if (size.width() > maximumPictureSide || size.height() > maximumPictureSide
        || static_cast<qint64>(size.width()) * size.height() > maximumPicturePixels)
        return PictureCheck::TooLarge;
    return PictureCheck::Ok;
}

PictureCheck decode(QIODevice& device, QImage& image, const QSize& shownSize = QSize(),
                    Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio, const QRect& part = QRect())
{
    QImageReader reader(&device);
    QSize size;
    if (const PictureCheck check = checkSize(reader, size); check != PictureCheck::Ok)
        return check;
    QSize scaled = size;
    if (shownSize.isValid() && !shownSize.isEmpty()) {
        // Keeping the aspect ratio can round a side down to 0: 10000 by 10 fitted into 100 by 100
        // gives 100 by 0, which is raised to 100 by 1.
        scaled = size.scaled(shownSize, mode).expandedTo(QSize(1, 1));
        if (scaled != size)
            reader.setScaledSize(scaled);
    }
    if (!part.isEmpty()) {
        // The part is measured in pixels of the scaled picture, so it is cut to that size and not
        // to the stored one.
        const QRect cut = part & QRect(QPoint(0, 0), scaled);
        if (cut.isEmpty())
            return PictureCheck::Unreadable;
        if (cut.size() != scaled)
            reader.setScaledClipRect(cut);
    }
    // A picture within the limits may still not fit in the memory left: it
    // is then no picture, as one that cannot be read.
    try {
        QImage decoded;
        if (!reader.read(&decoded) || decoded.isNull())
            return PictureCheck::Unreadable;
        image = std::move(decoded);
    } catch (const std::bad_alloc&) {
        return PictureCheck::Unreadable;
    }
    return PictureCheck::Ok;
}

// The reader keeps using the returned pointer, so the caller's buffer must live as long as the
// reader does.
QBuffer* openBytes(QBuffer& buffer, const QByteArray& bytes)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return &buffer;
}

} // namespace

PictureCheck readPictureFile(const QString& path, QImage& image)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureCheck::Unreadable;
    if (file.size() >= maximumPictureBytes)
        return PictureCheck::TooLarge;
    return decode(file, image);
}

PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image, const QSize& shownSize,
                              Qt::AspectRatioMode mode, const QRect& part)
{
    if (bytes.size() >= maximumPictureBytes)
        return PictureCheck::TooLarge;
    QBuffer buffer;
    return decode(*openBytes(buffer, bytes), image, shownSize, mode, part);
}

PictureCheck readPictureSize(const QByteArray& bytes, QSize& size)
{
    if (bytes.size() >= maximumPictureBytes)
        return PictureCheck::TooLarge;
    QBuffer buffer;
    QImageReader reader(openBytes(buffer, bytes));
    return checkSize(reader, size);
}

} // namespace Common
