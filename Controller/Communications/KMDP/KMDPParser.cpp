/*
 * Turns one datagram into KMDPItem objects. parse() has the fixed header read first, then walks
 * the remaining bytes, letting parseItem() read one item at a time and moving on by the size it
 * reports. The walk succeeds at the item whose header has the more-items bit clear. Items gather
 * in m_items, which neither method empties, so a second parse() on the same object would append to
 * the first result.
 */
#include "Controller/Communications/KMDP/KMDPParser.h"

#include "Controller/Communications/Transport/BigEndian.h"

#include "Controller/Communications/KMDP/KMDPPacket.h"

#include <array>

namespace TRLN_Communications {
namespace KMDP {

KMDPParser::~KMDPParser() = default;

int KMDPParser::parse(const std::uint8_t* data, std::size_t length)
{
    std::array<std::uint8_t, kHeaderSize> header{};
    std::size_t offset = 0;
    if (!data || length == 0 || !readHeader(header.data(), data, length, offset))
        return Incomplete;
    while (offset < length) {
        std::size_t consumed = 0;
        bool last = false;
        if (!parseItem(data + offset, length - offset, consumed, last))
            return Incomplete;
        offset += consumed;
        if (last)
            return Complete;
    }
    // Reached when the bytes end exactly after the header or after an item that announced another
    // one.
    return Incomplete;
}

bool KMDPParser::parseItem(const std::uint8_t* data, std::size_t length, std::size_t& consumed, bool& last)
{
    std::array<std::uint8_t, kMaxItemHeaderSize> header{};
    std::size_t headerSize = 0;
    if (!readItemHeader(header.data(), data, length, headerSize))
        return false;
    const int row = findTypeIndex(header.data());
    if (row < 0)
        return false;
    const std::size_t elementSize = elementSizeOf(row);
    const std::size_t count = BigEndian::read(header.data() + 6, 2);
    const std::size_t payload = elementSize * count;
    // Checked before any element is read: element size 2 and count 16 need 32 bytes after the item
    // header. A count of 0 passes and gives an item without elements.
    if (length - headerSize < payload)
        return false;
    auto item = std::make_unique<KMDPItem>(BigEndian::read(header.data() + 1, 3), row, elementSize);
    item->elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        item->addElement(data + headerSize + i * elementSize);
    m_items.push_back(std::move(item));
    consumed = headerSize + payload;
    last = (header[0] & kMoreItemsBit) == 0;
    return true;
}

} // namespace KMDP
} // namespace TRLN_Communications
