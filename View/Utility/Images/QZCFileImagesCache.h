#pragma once

#include "Pictures/PictureLimits.h"
#include "View/Utility/Images/ScaledPixmapRef.h"

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// The pictures stored in the open project, by image id: their names, byte
// counts and the sizes they declare, and the image lists' small
// thumbnails; forgotten when the open project changes. Nothing here reads
// a picture's bytes: the declared size of a picture comes from the decoder
// (QZCFileImagesCacheWithScale::declaredSize asks for it, and every
// decode's answer tells it), a page's pictures are decoded off the GUI
// thread at the size they are drawn and kept within the screen's budget by
// QZCFileImagesCacheWithScale, and so are the thumbnails. GUI thread only.
class QZCFileImagesCache
{
public:
    struct ImageInfo
    {
        virtual ~ImageInfo() = default;

        int dataSize = 0;       // bytes stored in the project
        QSize size {-1, -1};    // pixel size the picture declares, once known
        // Whether the decoder has answered for the size: a known size
        // that is not valid is a missing picture.
        bool sizeKnown = false;
        QString name;
    };

    static QZCFileImagesCache& instance();

    // Decodes the bytes (through the decoder, waiting for its answer in a
    // local event loop) and, only when they are a picture, stores them in
    // the open project under a new id with the name; the id, or -1
    // (nothing is stored or cached then).
    int addImage(const QByteArray& bytes, const QString& name);

    // The record of an image; null when the project has no image with that
    // id (nothing is cached then). Its bytes are not read.
    const ImageInfo* imageInfo(int imageId);
    // The picture fitted into the thumbnail box, decoded at that size (kept,
    // it is small). Null while it is decoded (`waiter` is told when it
    // lands) and for a missing one.
    QPixmap thumbnail(int imageId, const PictureWaiter& waiter);
    QString imageName(int imageId);
    // The size the picture declares; not valid while it is not known (see
    // QZCFileImagesCacheWithScale::declaredSize) and for a missing one.
    QSize imageSize(int imageId);
    int imageDataSize(int imageId);
    // What the decoder said of the picture's declared size (its answer to
    // any request for the image): kept for the open project. Not valid, or
    // over the limits: the picture is missing.
    void noteDeclaredSize(int imageId, const QSize& declared);

    // Empties the cache for a new open project; every scaled picture of the
    // previous project is dropped too. Pictures are decoded when asked for.
    void reload();
    // Removes the images from the project and from the cache.
    void removeImages(const std::vector<int>& imageIds);

    // The side of the square thumbnail box: scaledSize(90), fixed at first use.
    static int thumbnailSide();

private:
    QZCFileImagesCache() = default;
    ImageInfo* record(int imageId);

    std::map<int, std::unique_ptr<ImageInfo>> m_images;
    std::map<int, QPixmap> m_thumbnails;
    // The thumbnails (or their declared sizes) being decoded.
    std::map<int, ScaledPixmapRef> m_pendingThumbnails;
};
