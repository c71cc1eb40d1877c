#pragma once

#include <QByteArray>

namespace Pictures {

// The picture formats a controller file's pictures are decoded in: those
// the editor's image chooser offers (PNG, JPEG and BMP). Every other
// format (GIF, SVG, ICO, TIFF, WebP...) is refused, whatever image plugin
// a machine has.
enum class PictureFormat { None, Png, Jpeg, Bmp };

// The format the bytes are in, by their signature alone (nothing is
// parsed past the first header): PNG's eight bytes, JPEG's FF D8 FF, and
// BMP's "BM" followed by a file header and an info header of a known size
// with a sane plane count and depth. None for anything else.
PictureFormat formatOf(const QByteArray& bytes);

// The name a picture reader knows the format by ("png", "jpeg", "bmp").
const char* formatName(PictureFormat format);

} // namespace Pictures
