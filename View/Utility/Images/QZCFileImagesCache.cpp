#include "View/Utility/Images/QZCFileImagesCache.h"

#include "View/Utility/Link/ImageLink.h"
#include "View/Utility/Images/PixmapFunctions.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "Controller/UntrustedPicture.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

QZCFileImagesCache& QZCFileImagesCache::instance()
{
    static QZCFileImagesCache cache;
    return cache;
}

int QZCFileImagesCache::thumbnailSide()
{
    static const int side = Common::scaledSize(90);
    return side;
}

namespace {

// The picture of the bytes through the bounded reader; null when they are no
// picture or one over the limits.
QPixmap decodePicture(const QByteArray& bytes, const QSize& shownSize = QSize(),
                      Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio)
{
    QImage image;
    if (bytes.isEmpty() || Common::readPictureBytes(bytes, image, shownSize, mode) != Common::PictureCheck::Ok)
        return QPixmap();
    return QPixmap::fromImage(std::move(image));
}

} // namespace

void QZCFileImagesCache::finishRecord(ImageInfo& record, int dataSize, const QString& name)
{
    record.dataSize = dataSize;
    record.size = record.pixmap.size();
    record.thumbnail = Common::scaledPixmap(record.pixmap, QSize(thumbnailSide(), thumbnailSide()), Qt::KeepAspectRatio);
    record.name = name;
}

int QZCFileImagesCache::addImage(const QByteArray& bytes, const QString& name)
{
    // Decode first, so that bytes that are no picture never enter the project.
    auto record = std::make_unique<ImageInfo>();
    record->pixmap = decodePicture(bytes);
    if (record->pixmap.isNull())
        return -1;
    ImageLink& link = ImageLink::current();
    const int id = link.addImage(bytes);
    if (id < 0)
        return -1;
    link.setImageName(id, Common::toStdString(name));
    finishRecord(*record, bytes.size(), name);
    m_images[id] = std::move(record);
    return id;
}

const QZCFileImagesCache::ImageInfo* QZCFileImagesCache::imageInfo(int imageId)
{
    const auto found = m_images.find(imageId);
    if (found != m_images.end())
        return found->second.get();
    const ImageLink& link = ImageLink::current();
    const QByteArray bytes = link.imageData(imageId);
    auto record = std::make_unique<ImageInfo>();
    record->pixmap = decodePicture(bytes);
    if (record->pixmap.isNull())
        return nullptr;
    finishRecord(*record, bytes.size(), Common::toQString(link.imageName(imageId)));
    return (m_images[imageId] = std::move(record)).get();
}

const QPixmap* QZCFileImagesCache::pixmap(int imageId)
{
    static const QPixmap none;
    const ImageInfo* record = imageInfo(imageId);
    return record ? &record->pixmap : &none;
}

const QPixmap* QZCFileImagesCache::thumbnail(int imageId)
{
    static const QPixmap none;
    const ImageInfo* record = imageInfo(imageId);
    return record ? &record->thumbnail : &none;
}

QPixmap QZCFileImagesCache::scaledPixmap(int imageId, const QSize& size, Qt::AspectRatioMode mode)
{
    if (const auto found = m_images.find(imageId); found != m_images.end())
        return found->second->pixmap.scaled(size, mode, Qt::SmoothTransformation);
    return decodePicture(ImageLink::current().imageData(imageId), size, mode);
}

QString QZCFileImagesCache::imageName(int imageId)
{
    const ImageInfo* record = imageInfo(imageId);
    return record ? record->name : QString();
}

QSize QZCFileImagesCache::imageSize(int imageId)
{
    const ImageInfo* record = imageInfo(imageId);
    return record ? record->size : QSize();
}

int QZCFileImagesCache::imageDataSize(int imageId)
{
    const ImageInfo* record = imageInfo(imageId);
    return record ? record->dataSize : 0;
}

void QZCFileImagesCache::reload()
{
    m_images.clear();
    QZCFileImagesCacheWithScale::instance().clear();
}

void QZCFileImagesCache::removeImages(const std::vector<int>& imageIds)
{
    for (const int id : imageIds) {
        ImageLink::current().removeImage(id);
        m_images.erase(id);
    }
}
