/*
 * Hops from one JPEG segment to the next by their declared lengths, steps bytewise through scan
 * data, and counts the scan headers met.
 */
#include "Pictures/Decoding/JpegScans.h"

namespace Pictures {

int jpegScanCount(const QByteArray& jpeg)
{
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const qint64 size = jpeg.size();
    int scans = 0;
    qint64 at = 2;
    // The count can reach 101, one past the limit, which lets a caller tell too many from just
    // enough.
    while (at + 1 < size && scans <= maximumJpegScans) {
        if (data[at] != 0xFF) {
            // Entropy-coded data, or bytes between segments.
            ++at;
            continue;
        }
        const unsigned marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        // Stuffed zero bytes, restart markers and markers without a length.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (marker == 0xD9)
            break;
        if (at + 2 > size)
            break;
        // The length includes its own two bytes: 00 0C moves on 12, past the segment.
        const qint64 length = (qint64(data[at]) << 8) | data[at + 1];
        if (length < 2)
            break;
        if (marker == 0xDA)
            ++scans;
        at += length;
    }
    return scans;
}

} // namespace Pictures
