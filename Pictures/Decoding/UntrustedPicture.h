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
// chooses from the content: JPEG by our own reader on the JPEG library
// (JpegReader), PNG and BMP by Qt's built-in readers named by format (no
// image plugin is needed). Before anything is read: a PNG is cut to its
// critical chunks (PngCriticalChunks), a JPEG of too many scans is refused
// (JpegScans). Its size is checked from the header before anything is
// decoded, so a small file cannot make the helper decode a huge picture.
//
// A picture shown at a size is decoded whole at that size (a JPEG straight
// at the library's eighth scale, then scaled smoothly), and a part of it
// is cut from that whole, so that the part's pixels are exactly the
// whole's there; the larger picture a reader makes before scaling is let
// go before the part is copied.
//
// A decode is priced by what it holds besides the whole picture at the
// size shown (the picture its reader makes before scaling, the
// coefficients of a JPEG of several scans): at most maximumDecodeShare
// times that whole, unless the declared picture is within
// decodeFloorPixels, which decodes at every size shown; the whole at the
// size shown is itself within the picture limits. A part is priced as its
// whole, so it is refused only where its whole is. A picture past that is
// refused (TooLarge). A picture the memory left cannot hold is NoMemory:
// bytes that do not decode although the memory for them can be had are
// Unreadable, and so are a JPEG whose reader warns that its scan data is
// damaged or ends early and a BMP whose pixels end before its last row
// (either reader would hand over what it read, the rest made up).
namespace Common {

// Decodes picture bytes within the limits and the bound. With a valid
// `shownSize` the picture is decoded at the size
// QSize::scaled(shownSize, mode) gives; with a `part` too (in the pixels
// of that size), only that part of it is kept.
// `declared`, when given, receives the size the header declares
// (whatever the check).
PictureCheck readPictureBytes(const QByteArray& bytes, QImage& image, const QSize& shownSize = QSize(),
                              Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio, const QRect& part = QRect(),
                              QSize* declared = nullptr);
// The size the picture bytes declare in their header, checked against the
// limits; nothing is decoded (`size` is set also when it is too large).
PictureCheck readPictureSize(const QByteArray& bytes, QSize& size);

} // namespace Common
