#pragma once

#include <cstddef>
#include <cstdint>

namespace TRLN_Communications {

// Multi-byte numbers of the binary discovery and meter formats are stored
// most significant byte first. The caller guarantees `size` (1..4) bytes.
namespace BigEndian {

inline std::uint32_t read(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | data[i];
    return value;
}

inline void write(std::uint8_t* target, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = size; i > 0; --i) {
        target[i - 1] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

} // namespace BigEndian
} // namespace TRLN_Communications
