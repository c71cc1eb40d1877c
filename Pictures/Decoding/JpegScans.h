#pragma once

#include <QByteArray>

namespace Pictures {

// A JPEG of more scans than this is refused before it is decoded: each scan
// of a progressive JPEG is a pass over all its coefficients, so a small
// file of thousands of tiny scans holds a decoder for minutes. Encoders
// write about ten.
constexpr int maximumJpegScans = 100;

// How many scans (SOS markers) the JPEG holds, up to its end (EOI) or the
// end of the bytes; the entropy-coded data between markers is skipped as a
// decoder skips it (a stuffed FF 00 and the restart markers are data).
// Stops counting past maximumJpegScans.
int jpegScanCount(const QByteArray& jpeg);

} // namespace Pictures
