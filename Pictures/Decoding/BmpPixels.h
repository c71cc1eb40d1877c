#pragma once

#include <QByteArray>

namespace Pictures {

// Whether a BMP's bytes hold all the pixels its header declares: for
// uncompressed pixels (and bit fields), every row from the pixel offset;
// for run-length encoded ones, runs up to the end-of-bitmap code or the
// last row. The reader of the format stops where the bytes end and keeps
// what it read, so a cut BMP would show whatever its missing rows held.
bool bmpHoldsItsPixels(const QByteArray& bmp);

} // namespace Pictures
