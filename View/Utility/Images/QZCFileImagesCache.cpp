/*
 * Answers by image id for the open project's pictures: byte count, name, declared size and
 * thumbnail. Records are built on demand from ImageLink, while decoding goes through
 * QZCFileImagesCacheWithScale, which reports declared sizes back through noteDeclaredSize(). A
 * thumbnail can take several asks: one waits for the declared size, the next for the picture, and
 * a later one gets the kept pixmap.
 */
#include "View/Utility/Images/QZCFileImagesCache.h"

#include "View/Utility/Link/ImageLink.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

namespace {

const char* const settingsType = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";

} // namespace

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

int QZCFileImagesCache::addImage(const QByteArray& bytes, const QString& name)
{
    // Decoded first (at the thumbnail's size: what it takes to know the
    // bytes are a picture), so that bytes that are no picture never enter
    // the project.
    if (bytes.isEmpty())
        return -1;
    PictureDecoder::Request request;
    request.bytes = bytes;
    request.shownSize = QSize(thumbnailSide(), thumbnailSide());
    request.mode = Qt::KeepAspectRatio;
    const PictureDecoder::Result decoded = QZCFileImagesCacheWithScale::instance().answerNow(std::move(request));
    if (decoded.check != Common::PictureCheck::Ok)
        return -1;
    // Fetched after the wait above, because the local event loop may have run other handlers in
    // the meantime.
    ImageLink& link = ImageLink::current();
    const int id = link.addImage(bytes);
    if (id < 0)
        return -1;
    link.setImageName(id, Common::toStdString(name));
    // Anything kept under this id goes before noteDeclaredSize() builds a new record, which reads
    // the bytes and the name; both are therefore stored by now.
    m_images.erase(id);
    m_thumbnails.erase(id);
    m_pendingThumbnails.erase(id);
    noteDeclaredSize(id, decoded.declared);
    return id;
}

QZCFileImagesCache::ImageInfo* QZCFileImagesCache::record(int imageId)
{
    const auto found = m_images.find(imageId);
    if (found != m_images.end())
        return found->second.get();
    const ImageLink& link = ImageLink::current();
    const int dataSize = link.imageData(imageId).size();
    // No record is made for an image without bytes, so the next ask looks in the project again.
    if (dataSize == 0)
        return nullptr;
    auto made = std::make_unique<ImageInfo>();
    made->dataSize = dataSize;
    made->name = Common::toQString(link.imageName(imageId));
    return (m_images[imageId] = std::move(made)).get();
}

const QZCFileImagesCache::ImageInfo* QZCFileImagesCache::imageInfo(int imageId)
{
    return record(imageId);
}

void QZCFileImagesCache::noteDeclaredSize(int imageId, const QSize& declared)
{
    ImageInfo* known = record(imageId);
    // The first answer stands; later ones for the same image change nothing until the record is
    // erased.
    if (!known || known->sizeKnown)
        return;
    known->sizeKnown = true;
    // The widening to qint64 comes before the multiplication: 50000 x 50000 is 2.5 billion, more
    // than a 32-bit int holds.
    const bool withinLimits = declared.isValid() && !declared.isEmpty()
        && declared.width() <= Common::maximumPictureSide && declared.height() <= Common::maximumPictureSide
        && qint64(declared.width()) * declared.height() <= Common::maximumPicturePixels;
    known->size = withinLimits ? declared : QSize(-1, -1);
}

QPixmap QZCFileImagesCache::thumbnail(int imageId, const PictureWaiter& waiter)
{
    if (const auto found = m_thumbnails.find(imageId); found != m_thumbnails.end())
        return found->second;
    if (!record(imageId))
        return QPixmap();
    QZCFileImagesCacheWithScale& pictures = QZCFileImagesCacheWithScale::instance();
    const QZCFileImagesCacheWithScale::Declared declared = pictures.declaredSize(imageId);
    ScaledPixmapRef asked = declared.pending;
    if (declared.size.isValid()) {
        // Only a picture wider and taller than the box is made smaller
        // (Common::scaledPixmap's rule), decoded at that size.
        const QSize box(thumbnailSide(), thumbnailSide());
        // With a box side of 90, a 400 x 300 picture is asked for at 90 x 90, while a 400 x 60 one
        // is asked for at its own size because its height already fits.
        const bool fitted = declared.size.width() > box.width() && declared.size.height() > box.height();
        const QSize shown = fitted ? box : declared.size;
        asked = pictures.scaledPixmap(settingsType, imageId, Qt::KeepAspectRatio, shown.width(), shown.height());
    }
    if (asked.isPending()) {
        asked.whenLanded(waiter);
        // The kept reference holds the decode alive: once the last reference to a pending entry
        // goes, the entry is forgotten and its job cancelled. The new reference is taken before
        // the previous one is replaced.
        m_pendingThumbnails[imageId] = std::move(asked);
        return QPixmap();
    }
    m_pendingThumbnails.erase(imageId);
    const QPixmap picture = asked.isNull() ? QPixmap() : asked->pixmap();
    // A picture whose size is not known yet (no decoder could take it) is
    // asked again at the next ask; one that cannot be read or is refused
    // stays missing (a list repainting asks again and again).
    if (!record(imageId)->sizeKnown)
        return QPixmap();
    // A null picture is stored as well, and the lookup at the top then answers with it.
    return m_thumbnails[imageId] = picture;
}

QString QZCFileImagesCache::imageName(int imageId)
{
    const ImageInfo* known = record(imageId);
    return known ? known->name : QString();
}

QSize QZCFileImagesCache::imageSize(int imageId)
{
    const ImageInfo* known = record(imageId);
    return known && known->sizeKnown ? known->size : QSize();
}

int QZCFileImagesCache::imageDataSize(int imageId)
{
    const ImageInfo* known = record(imageId);
    return known ? known->dataSize : 0;
}

void QZCFileImagesCache::reload()
{
    // The maps are emptied before the scaled pictures are dropped, since dropping tells their
    // waiters, and one that asks again should not meet a record of the previous project.
    m_images.clear();
    m_thumbnails.clear();
    m_pendingThumbnails.clear();
    QZCFileImagesCacheWithScale::instance().clear();
}

// Covers the project and this cache; the scaled pictures go in
// QZCFileImagesCacheWithScale::removeImages(), which calls this first.
void QZCFileImagesCache::removeImages(const std::vector<int>& imageIds)
{
    for (const int id : imageIds) {
        ImageLink::current().removeImage(id);
        m_images.erase(id);
        m_thumbnails.erase(id);
        m_pendingThumbnails.erase(id);
    }
}
