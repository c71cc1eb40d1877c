#pragma once

#include "Pictures/PictureFormat.h"
#include "Pictures/PictureLimits.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

// The bounded reader of untrusted picture bytes, run only inside the
// picture helper. Each picture is read by the reader of the format its
// signature names (PictureFormat: PNG, JPEG or BMP), never by one a plugin
// chooses from the content. Before anything is read: a PNG is cut to its
// critical chunks (PngCriticalChunks), a JPEG of too many scans is refused
// (JpegScans). Its size is checked from the header before anything is
// decoded, so a small file cannot make the helper decode a huge picture; a
// picture shown smaller than it is stored is scaled while it is decoded, so
// the full size is never held where the format allows.
//
// A decode is bounded by the size kept: what it would allocate (worked out
// from the header: a JPEG decoded straight at a smaller scale and only
// where it is cut, the coefficients of a progressive JPEG, the whole
// declared picture of the other formats) may be at most maximumDecodeShare
// times the pixels kept, and at least decodeFloorPixels; a picture past
// that is refused (TooLarge). A picture the memory left cannot hold is
// NoMemory: bytes that do not decode although the memory for them can be
// had are Unreadable, and so are a JPEG whose reader warns that its scan
// data is damaged or ends early and a BMP whose pixels end before its last
// row (either reader would hand over what it read, the rest made up).
namespace Common {

// Decodes picture bytes within the limits and the bound. With a valid
// `shownSize` the picture is decoded straight at the size
// QImage::scaled(shownSize, mode) would give; with a `part` too (in the
// pixels of that size), only that part of it is decoded and kept.
// `declared`, when given, receives the size the header declares
// (whatever the check).
PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image, const QSize& shownSize = QSize(),
                              Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio, const QRect& part = QRect(),
                              QSize* declared = nullptr);
// The size the picture bytes declare in their header, checked against the
// limits; nothing is decoded (`size` is set also when it is too large).
PictureCheck readPictureSize(const QByteArray& bytes, QSize& size);

} // namespace Common
