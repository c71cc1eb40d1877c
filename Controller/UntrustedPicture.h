#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

// Every picture the program reads from a file (image files chosen by the
// operator, images inside style files and project files) goes through one
// QImageReader path here. Its size is checked from the file header before
// anything is decoded, so a small file cannot make the program decode a huge
// picture; a picture shown smaller than it is stored is scaled while it is
// decoded, so the full size is never held. A picture the memory left cannot
// hold is unreadable, never an end of the program.
namespace Common {

enum class PictureCheck { Ok, Unreadable, TooLarge };

// The images of a project hold less than this many bytes in all.
constexpr qint64 projectImagesSizeLimit = 134217728;

// Limits: the stored bytes below the project's total image limit; each side
// at most maximumPictureSide pixels and at most maximumPicturePixels pixels
// in all.
constexpr qint64 maximumPictureBytes = projectImagesSizeLimit;
constexpr int maximumPictureSide = 16384;
constexpr qint64 maximumPicturePixels = 64LL * 1024 * 1024;

// Reads and decodes a picture file within the limits.
PictureCheck readPictureFile(const QString& path, QImage& image);
// Decodes picture bytes within the limits. With a valid `shownSize` the
// picture is decoded straight at the size QImage::scaled(shownSize, mode)
// would give; with a `part` too (in the pixels of that size), only that
// part of it is decoded. Where the format allows (JPEG), neither the
// declared size nor the rest of the picture is ever allocated.
PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image, const QSize& shownSize = QSize(),
                              Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio, const QRect& part = QRect());
// The size the picture bytes declare in their header, checked against the
// limits; nothing is decoded.
PictureCheck readPictureSize(const QByteArray& bytes, QSize& size);

} // namespace Common
