#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// The pictures stored in the open project, by image id: decoded once
// through the bounded reader (a picture over its limits shows as missing),
// with a thumbnail for the image lists. Filled lazily from the controller
// when a picture is first asked for, and emptied when the open project
// changes. GUI thread only.
class QZCFileImagesCache
{
public:
    struct ImageInfo
    {
        virtual ~ImageInfo() = default;

        int dataSize = 0;       // bytes stored in the project
        QSize size {-1, -1};    // pixel size of the decoded picture
        QPixmap pixmap;         // full size
        QPixmap thumbnail;      // fitted into the thumbnail box
        QString name;
    };

    static QZCFileImagesCache& instance();

    // Decodes the bytes and, only when they are a picture, stores them in the
    // open project under a new id with the name; the id, or -1 (nothing is
    // stored or cached then).
    int addImage(const QByteArray& bytes, const QString& name);

    // The record of an image, loaded on a miss; null when the project has no
    // decodable image with that id (nothing is cached then).
    const ImageInfo* imageInfo(int imageId);
    // Never null: a shared null pixmap for an id without an image.
    const QPixmap* pixmap(int imageId);
    const QPixmap* thumbnail(int imageId);
    // The picture at the size it is shown at (QPixmap::scaled's size for the
    // mode): scaled from the decoded picture when that is held already,
    // otherwise decoded straight at that size, so a picture only ever shown
    // scaled is never decoded at its stored size. Null for a missing one.
    QPixmap scaledPixmap(int imageId, const QSize& size, Qt::AspectRatioMode mode);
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

    // Completes a record whose pixmap is decoded.
    static void finishRecord(ImageInfo& record, int dataSize, const QString& name);

    std::map<int, std::unique_ptr<ImageInfo>> m_images;
};
