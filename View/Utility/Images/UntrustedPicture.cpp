/*
 * Both entry points check the stored byte count, then hand a device to decode, which judges the
 * pixel size before it reads any pixels. The caller's image changes only on Ok.
 */
#include "View/Utility/Images/UntrustedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace Common {

namespace {

PictureCheck decode(QIODevice& device, QImage& image)
{
    QImageReader reader(&device);
    // The content picks the format, so a misleading file extension does not matter.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return PictureCheck::Unreadable;
    // The cast makes the product 64-bit. 16384 x 4096 gives 67108864 pixels, exactly the limit,
    // and passes; 16384 x 4097 is TooLarge.
    if (size.width() > maximumPictureSide || size.height() > maximumPictureSide
        || static_cast<qint64>(size.width()) * size.height() > maximumPicturePixels)
        return PictureCheck::TooLarge;
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return PictureCheck::Unreadable;
    image = decoded;
    return PictureCheck::Ok;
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

PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image)
{
    if (bytes.size() >= maximumPictureBytes)
        return PictureCheck::TooLarge;
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, image);
}

} // namespace Common
