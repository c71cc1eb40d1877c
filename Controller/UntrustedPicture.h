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
// decoded, so the full size is never held where the format allows.
//
// Whatever the format, a decode is bounded by the size kept: what it would
// allocate (worked out from the header: a JPEG decoded straight at a smaller
// scale and only where it is cut, the coefficients of a progressive JPEG,
// the whole declared picture or logical screen of the other formats) may be
// at most maximumDecodeShare times the pixels kept, and at least
// decodeFloorPixels; a picture past that is refused (TooLarge). A picture
// the memory left cannot hold is NoMemory, never an end of the program:
// bytes that do not decode although the memory for them can be had are
// Unreadable.
namespace Common {

enum class PictureCheck { Ok, Unreadable, TooLarge, NoMemory };

// The images of a project hold less than this many bytes in all.
constexpr qint64 projectImagesSizeLimit = 134217728;

// Limits: the stored bytes below the project's total image limit; each side
// at most maximumPictureSide pixels and at most maximumPicturePixels pixels
// in all.
constexpr qint64 maximumPictureBytes = projectImagesSizeLimit;
constexpr int maximumPictureSide = 16384;
constexpr qint64 maximumPicturePixels = 64LL * 1024 * 1024;

// The bound of a decode: at most this many times the pixels kept (in
// pixels of 32 bits), and never less than decodeFloorPixels, so that any
// picture up to that size decodes whatever size it is shown at.
constexpr qint64 maximumDecodeShare = 4;
constexpr qint64 decodeFloorPixels = 16LL * 1024 * 1024;

// Reads the bytes of a picture file within the byte limit (nothing is
// decoded): Unreadable when the file cannot be read or is empty.
PictureCheck readPictureFileBytes(const QString& path, QByteArray& bytes);
// Decodes picture bytes within the limits and the bound. With a valid
// `shownSize` the picture is decoded straight at the size
// QImage::scaled(shownSize, mode) would give; with a `part` too (in the
// pixels of that size), only that part of it is decoded and kept.
PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image, const QSize& shownSize = QSize(),
                              Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio, const QRect& part = QRect());
// The size the picture bytes declare in their header, checked against the
// limits; nothing is decoded.
PictureCheck readPictureSize(const QByteArray& bytes, QSize& size);

} // namespace Common
