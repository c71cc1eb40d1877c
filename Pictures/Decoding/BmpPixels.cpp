#include "Pictures/Decoding/BmpPixels.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace Pictures {

namespace {

// Walks run-length encoded pixels (8 or 4 bits a pixel) from `at`: true
// once the end-of-bitmap code or the end of the last row is met within
// the bytes.
bool runsEnd(const unsigned char* data, qint64 size, qint64 at, qint64 height, bool eightBits)
{
    qint64 row = 0;
    while (row < height && at + 2 <= size) {
        const unsigned count = data[at];
        const unsigned code = data[at + 1];
        at += 2;
        if (count > 0)
            continue;
        switch (code) {
        case 0: // end of a row
            ++row;
            break;
        case 1: // end of the bitmap
            return true;
        case 2: // a move: its rows down follow
            if (at + 2 > size)
                return false;
            row += data[at + 1];
            at += 2;
            break;
        default: {
            // A literal run of `code` pixels, padded to an even count of
            // bytes.
            const qint64 bytes = eightBits ? code : (code + 1) / 2;
            at += bytes + (bytes & 1);
            break;
        }
        }
    }
    return row >= height;
}

} // namespace

bool bmpHoldsItsPixels(const QByteArray& bmp)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bmp.constData());
    const qint64 size = bmp.size();
    if (size < 26)
        return false;
    const qint64 offset = qFromLittleEndian<quint32>(data + 10);
    const quint32 header = qFromLittleEndian<quint32>(data + 14);
    qint64 width = 0;
    qint64 height = 0;
    unsigned depth = 0;
    quint32 compression = 0;
    if (header == 12) {
        width = qFromLittleEndian<quint16>(data + 18);
        height = qFromLittleEndian<quint16>(data + 20);
        depth = qFromLittleEndian<quint16>(data + 24);
    } else {
        if (size < 34)
            return false;
        width = std::int32_t(qFromLittleEndian<quint32>(data + 18));
        height = std::abs(qint64(std::int32_t(qFromLittleEndian<quint32>(data + 22))));
        depth = qFromLittleEndian<quint16>(data + 28);
        compression = qFromLittleEndian<quint32>(data + 30);
    }
    if (width <= 0 || height <= 0 || offset > size || depth == 0)
        return false;
    // Run-length encoded, 8 and 4 bits a pixel.
    if (compression == 1 || compression == 2)
        return runsEnd(data, size, offset, height, compression == 1);
    const qint64 rowBytes = (width * depth + 31) / 32 * 4;
    return rowBytes > 0 && height <= (size - offset) / rowBytes;
}

} // namespace Pictures
