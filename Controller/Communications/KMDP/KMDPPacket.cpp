/*
 * Reads and writes the parts of a meter datagram at fixed offsets, keeping no state. A reader
 * tests checkMagic(), copies the packet header and then takes each item with readItemHeader(),
 * whose consumed count shows where the elements begin; findTypeIndex() and elementSizeOf() give
 * their size. writeHeader() and writeValue() touch different bytes of the packet, so they may run
 * in either order.
 */
#include "Controller/Communications/KMDP/KMDPPacket.h"

#include "Controller/Communications/Transport/BigEndian.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace TRLN_Communications {
namespace KMDP {
namespace {

const char kMagic[] = {'K', 'M', 'D', 'P'};
// The array is built from single characters and has no terminating zero, so this is 4.
constexpr std::size_t kMagicSize = sizeof kMagic;
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kCodeOffset = 12;
constexpr std::size_t kValueOffset = 16;
constexpr std::size_t kBlockLengthSize = 2;
constexpr std::size_t kBlockFixedSize = 4; // length and the two bytes after it
// Drops the top bit of the 16-bit length: 0x8010 reads as 16.
constexpr std::uint16_t kBlockLengthMask = 0x7FFF;

// Element size of each row; the row number is the type code.
constexpr std::array<std::size_t, kTypeRowCount> kElementSizes = {1, 1, 1, 1, 2, 1, 2, 2, 1, 1};

} // namespace

bool checkMagic(const std::uint8_t* data, std::size_t length)
{
    return data && length >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

bool readHeader(std::uint8_t* target, const std::uint8_t* data, std::size_t length, std::size_t& consumed)
{
    if (!target || !data || length < kHeaderSize)
        return false;
    // Copies without looking at the magic; checkMagic() is the separate test for that.
    std::memcpy(target, data, kHeaderSize);
    consumed = kHeaderSize;
    return true;
}

bool readItemHeader(std::uint8_t* target, const std::uint8_t* data, std::size_t length, std::size_t& consumed)
{
    if (!target || !data || length < kItemHeaderSize)
        return false;
    std::size_t size = kItemHeaderSize;
    if ((data[0] & kExtendedBit) != 0) {
        // The two length bytes must be present before they are read, so the extended form needs at
        // least 10 bytes.
        if (length < kItemHeaderSize + kBlockLengthSize)
            return false;
        // Length bytes 00 06 make a header of 14 bytes, and at least 15 must be given because a
        // payload has to follow.
        const std::size_t block = BigEndian::read(data + kItemHeaderSize, kBlockLengthSize) & kBlockLengthMask;
        // The block counts its own length bytes; a payload must follow it.
        if (block < kBlockLengthSize || block > kMaxExtendedBlock || length <= block + kItemHeaderSize)
            return false;
        size = block + kItemHeaderSize;
    }
    // At most 8 + 1024 = 1032 bytes, which fits the room a target must offer.
    std::memcpy(target, data, size);
    consumed = size;
    return true;
}

int findTypeIndex(const std::uint8_t* itemHeader)
{
    if (!itemHeader)
        return -1;
    // The mask removes the flag bits but still allows codes up to 31: 0x82 gives row 2, while 0x0A
    // is beyond the table and gives -1.
    const int code = itemHeader[0] & kTypeCodeMask;
    return code < kTypeRowCount ? code : -1;
}

std::size_t elementSizeOf(int row)
{
    // Each row has a size of at least 1, so 0 cannot be mistaken for a known type.
    return row >= 0 && row < kTypeRowCount ? kElementSizes[static_cast<std::size_t>(row)] : 0;
}

bool writeHeader(std::uint8_t* packet, const std::string& name, const std::string& code)
{
    // A code that is too long is refused, whereas a name that is too long is cut to 8 bytes.
    if (!packet || code.size() > kCodeSize)
        return false;
    std::memcpy(packet, kMagic, kMagicSize);
    // Clearing first supplies the padding: the name "ABC" ends up as three letters and five zero
    // bytes. The value behind the code is left alone.
    std::memset(packet + kNameOffset, 0, kNameSize + kCodeSize);
    std::memcpy(packet + kNameOffset, name.data(), std::min(name.size(), kNameSize));
    std::memcpy(packet + kCodeOffset, code.data(), code.size());
    return true;
}

bool writeValue(std::uint8_t* packet, std::uint32_t value)
{
    if (!packet)
        return false;
    BigEndian::write(packet + kValueOffset, value, 4);
    return true;
}

bool checkHeader(const std::uint8_t* packet, const std::string& name, const std::string& code)
{
    // No length is passed in, so the packet must hold at least kHeaderSize bytes.
    if (!packet || code.size() > kCodeSize || !checkMagic(packet, kHeaderSize))
        return false;
    // Cuts and pads as writeHeader() does, so a header written with the same name and code
    // matches. Names that differ only after the eighth byte count as equal.
    std::array<std::uint8_t, kNameSize> expectedName{};
    std::memcpy(expectedName.data(), name.data(), std::min(name.size(), kNameSize));
    std::array<std::uint8_t, kCodeSize> expectedCode{};
    std::memcpy(expectedCode.data(), code.data(), code.size());
    return std::memcmp(packet + kNameOffset, expectedName.data(), kNameSize) == 0
           && std::memcmp(packet + kCodeOffset, expectedCode.data(), kCodeSize) == 0;
}

bool writeItemHeader(std::uint8_t* item, int row, std::uint32_t id, std::uint16_t value16, std::uint16_t count)
{
    if (!item || row < 0 || row >= kTypeRowCount)
        return false;
    item[0] = static_cast<std::uint8_t>(row);
    // Only the low 24 bits of the id are kept: 0x12345678 is written as 34 56 78.
    BigEndian::write(item + 1, id & 0xFFFFFF, 3);
    BigEndian::write(item + 4, value16, 2);
    BigEndian::write(item + 6, count, 2);
    return true;
}

bool writeExtendedItemHeader(std::uint8_t* item, int row, std::uint32_t id, std::uint16_t value16,
                             std::uint16_t count, const std::uint8_t* block)
{
    if (!block || !writeItemHeader(item, row, id, value16, count))
        return false;
    const std::size_t blockLength = BigEndian::read(block, kBlockLengthSize);
    std::memcpy(item + kItemHeaderSize, block, kBlockFixedSize);
    // The first test keeps the unsigned subtraction from wrapping for lengths below 4. A length of
    // 10 copies 6 data bytes after the 4 fixed ones.
    if (blockLength >= kBlockFixedSize && blockLength - kBlockFixedSize < kMaxExtendedBlock)
        std::memcpy(item + kItemHeaderSize + kBlockFixedSize, block + kBlockFixedSize,
                    blockLength - kBlockFixedSize);
    return true;
}

} // namespace KMDP
} // namespace TRLN_Communications
