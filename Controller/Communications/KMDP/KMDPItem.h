#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TRLN_Communications {
namespace KMDP {

// One item of a meter datagram: its id, its row of the type table and its
// elements, each a copy of elementSize bytes as they came off the wire.
class KMDPItem
{
public:
    using Element = std::vector<std::uint8_t>;

    KMDPItem(std::uint32_t id, std::int32_t typeIndex, std::size_t elementSize);

    // Appends a copy of elementSize bytes from data.
    void addElement(const std::uint8_t* data);

    std::uint32_t id = 0;
    std::int32_t typeIndex = -1;
    std::uint32_t elementSize = 0;
    std::vector<Element> elements;
};

} // namespace KMDP
} // namespace TRLN_Communications
