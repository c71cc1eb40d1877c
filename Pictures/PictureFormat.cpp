/*
 * Tells PNG, JPEG and BMP bytes apart by their first bytes and gives the name of the format found.
 * formatOf tries the fixed signatures of PNG and JPEG first and leaves BMP, whose two letters
 * alone prove little, to the fuller header test in isBmp. Each test compares the size before it
 * reads, so short or empty input ends as None.
 */
#include "Pictures/PictureFormat.h"

#include <cstdint>
#include <cstring>

namespace Pictures {

namespace {

std::uint32_t little32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16)
        | (std::uint32_t(at[3]) << 24);
}

std::uint16_t little16(const unsigned char* at)
{
    return std::uint16_t(at[0] | (at[1] << 8));
}

// A Windows bitmap: the 14-byte file header, then an info header of one of
// the sizes its versions have (core, 3, 4, 5 and the two extended ones), one
// plane, a depth a bitmap has, and a pixel offset past the headers.
bool isBmp(const unsigned char* data, int size)
{
    // 26 is 14 + 12, the file header with the smallest info header, so the reads up to offset 25
    // below stay in bounds.
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return false;
    const std::uint32_t offset = little32(data + 10);
    const std::uint32_t header = little32(data + 14);
    if (header != 12 && header != 40 && header != 52 && header != 56 && header != 108 && header != 124)
        return false;
    // Needs at most 54 bytes even for a 124-byte header, which covers the depth field ending at
    // offset 29.
    if (offset < 14 + header || size < int(14 + std::min<std::uint32_t>(header, 40)))
        return false;
    const unsigned char* info = data + 14;
    // The core header has 16-bit sides, so its planes and depth come four bytes earlier.
    const std::uint16_t planes = header == 12 ? little16(info + 8) : little16(info + 12);
    const std::uint16_t depth = header == 12 ? little16(info + 10) : little16(info + 14);
    if (planes != 1)
        return false;
    switch (depth) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

} // namespace

PictureFormat formatOf(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int size = bytes.size();
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, png, sizeof png) == 0)
        return PictureFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (isBmp(data, size))
        return PictureFormat::Bmp;
    return PictureFormat::None;
}

const char* formatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Bmp:
        return "bmp";
    // None gives an empty string, not a null pointer.
    case PictureFormat::None:
        break;
    }
    return "";
}

} // namespace Pictures
