#include "View/Utility/Images/QZCFileImagesCache.h"

#include "View/Utility/Link/ImageLink.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "Controller/UntrustedPicture.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <new>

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
// picture, one over the limits or the bound of the size shown, or one the
// memory left cannot hold (`check` says which).
QPixmap decodePicture(const QByteArray& bytes, const QSize& shownSize = QSize(),
                      Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio, const QRect& part = QRect(),
                      Common::PictureCheck* check = nullptr)
{
    QImage image;
    const Common::PictureCheck read =
        bytes.isEmpty() ? Common::PictureCheck::Unreadable
                        : Common::readPictureBytes(bytes, image, shownSize, mode, part);
    if (check)
        *check = read;
    if (read != Common::PictureCheck::Ok)
        return QPixmap();
    try {
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        if (pixmap.isNull() && check)
            *check = Common::PictureCheck::NoMemory;
        return pixmap;
    } catch (const std::bad_alloc&) {
        if (check)
            *check = Common::PictureCheck::NoMemory;
        return QPixmap();
    }
}

} // namespace

int QZCFileImagesCache::addImage(const QByteArray& bytes, const QString& name)
{
    // Decode first (at the thumbnail's size: what it takes to know the bytes
    // are a picture), so that bytes that are no picture never enter the
    // project.
    if (decodePicture(bytes, QSize(thumbnailSide(), thumbnailSide()), Qt::KeepAspectRatio).isNull())
        return -1;
    ImageLink& link = ImageLink::current();
    const int id = link.addImage(bytes);
    if (id < 0)
        return -1;
    link.setImageName(id, Common::toStdString(name));
    m_images.erase(id);
    m_thumbnails.erase(id);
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
    if (bytes.isEmpty() || Common::readPictureSize(bytes, record->size) != Common::PictureCheck::Ok)
        return nullptr;
    record->dataSize = bytes.size();
    record->name = Common::toQString(link.imageName(imageId));
    return (m_images[imageId] = std::move(record)).get();
}

QPixmap QZCFileImagesCache::pixmap(int imageId)
{
    if (!imageInfo(imageId))
        return QPixmap();
    return decodePicture(ImageLink::current().imageData(imageId));
}

QPixmap QZCFileImagesCache::thumbnail(int imageId)
{
    if (const auto found = m_thumbnails.find(imageId); found != m_thumbnails.end())
        return found->second;
    if (!imageInfo(imageId))
        return QPixmap();
    // Only a picture wider and taller than the box is made smaller
    // (Common::scaledPixmap's rule), decoded at that size.
    const QSize box(thumbnailSide(), thumbnailSide());
    const QSize declared = imageSize(imageId);
    const bool fitted = declared.width() > box.width() && declared.height() > box.height();
    Common::PictureCheck check = Common::PictureCheck::Ok;
    const QPixmap picture = decodePicture(ImageLink::current().imageData(imageId), fitted ? box : declared,
                                          Qt::KeepAspectRatio, QRect(), &check);
    // A picture that cannot be read or is refused stays missing (a list
    // repainting asks again and again); one the memory could not hold is
    // tried again at the next ask.
    if (check == Common::PictureCheck::NoMemory)
        return QPixmap();
    return m_thumbnails[imageId] = picture;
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
    m_thumbnails.clear();
    QZCFileImagesCacheWithScale::instance().clear();
}

void QZCFileImagesCache::removeImages(const std::vector<int>& imageIds)
{
    for (const int id : imageIds) {
        ImageLink::current().removeImage(id);
        m_images.erase(id);
        m_thumbnails.erase(id);
    }
}
