/*
 * Copies a PNG's wanted chunks whole, checksums included but not verified, into a new array; a
 * malformed chunk discards everything kept so far.
 */
#include "Pictures/Decoding/PngCriticalChunks.h"

#include <cstdint>
#include <cstring>

namespace Pictures {

namespace {

std::uint32_t big32(const char* at)
{
    // Plain char may be signed, and a byte such as 0x89 would then set all the higher bits.
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

bool isType(const char* at, const char* type)
{
    return std::memcmp(at, type, 4) == 0;
}

} // namespace

QByteArray criticalChunksOf(const QByteArray& png)
{
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    const qint64 size = png.size();
    const char* data = png.constData();
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return QByteArray();
    QByteArray kept(data, 8);
    qint64 at = 8;
    bool first = true;
    // Length, type and checksum take 12 bytes even without data, so size - at - 12 is never
    // negative below.
    while (at + 12 <= size) {
        const qint64 length = big32(data + at);
        const char* type = data + at + 4;
        // A chunk is at most 2^31 - 1 bytes long, and lies within the bytes.
        if (length > 0x7FFFFFFF || length > size - at - 12)
            return QByteArray();
        const qint64 whole = 12 + length;
        // The header's fixed place puts the bit depth at offset 24, where pngHeld reads it.
        if (first && !(isType(type, "IHDR") && length == 13))
            return QByteArray();
        first = false;
        if (isType(type, "IHDR") || isType(type, "PLTE") || isType(type, "tRNS") || isType(type, "IDAT")
            || isType(type, "IEND"))
            kept.append(data + at, int(whole));
        // Tested after the append, so IEND is kept and bytes behind it are dropped.
        if (isType(type, "IEND"))
            return kept;
        at += whole;
    }
    return QByteArray();
}

} // namespace Pictures
