#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures that come from outside the program (image files chosen by the
// operator, images inside style files). Their size is checked from the file
// header before anything is decoded, so a small file cannot make the program
// decode a huge picture.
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
// Decodes picture bytes within the limits.
PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image);

} // namespace Common
