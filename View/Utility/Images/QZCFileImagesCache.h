#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// The pictures stored in the open project, by image id: what their headers
// declare (a picture over the size limits counts as missing), read lazily
// from the controller when an image is first asked for and forgotten when
// the open project changes. No picture is kept decoded here: a page's
// pictures are decoded off the GUI thread at the size they are drawn and
// kept within the screen's budget by QZCFileImagesCacheWithScale; only the
// image lists' small thumbnails are kept. What is decoded here (on the GUI
// thread, for the dialogs) goes through the bounded reader at the size it
// is shown. GUI thread only.
class QZCFileImagesCache
{
public:
    struct ImageInfo
    {
        virtual ~ImageInfo() = default;

        int dataSize = 0;       // bytes stored in the project
        QSize size {-1, -1};    // pixel size the picture declares
        QString name;
    };

    static QZCFileImagesCache& instance();

    // Decodes the bytes and, only when they are a picture, stores them in the
    // open project under a new id with the name; the id, or -1 (nothing is
    // stored or cached then).
    int addImage(const QByteArray& bytes, const QString& name);

    // The record of an image, read on a miss; null when the project has no
    // image with that id or its header declares no picture within the limits
    // (nothing is cached then).
    const ImageInfo* imageInfo(int imageId);
    // The picture at its own size, decoded for this call and not kept; null
    // for a missing one.
    QPixmap pixmap(int imageId);
    // The picture fitted into the thumbnail box, decoded at that size within
    // the reader's bound (kept, it is small); null for a missing one, which
    // is remembered unless the memory could not hold it.
    QPixmap thumbnail(int imageId);
    QString imageName(int imageId);
    QSize imageSize(int imageId);
    int imageDataSize(int imageId);

    // Empties the cache for a new open project; every scaled picture of the
    // previous project is dropped too. Pictures are decoded when asked for.
    void reload();
    // Removes the images from the project and from the cache.
    void removeImages(const std::vector<int>& imageIds);

    // The side of the square thumbnail box: scaledSize(90), fixed at first use.
    static int thumbnailSide();

private:
    QZCFileImagesCache() = default;

    std::map<int, std::unique_ptr<ImageInfo>> m_images;
    std::map<int, QPixmap> m_thumbnails;
};
