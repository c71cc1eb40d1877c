#pragma once

#include <cstdint>

// Small tests on the packed ids of devices that SDP discovery reports: bits
// 0..7 the unit id, bits 8..15 the model index, bits 16..23 a KSDP model
// number (zero for SDP devices).
namespace PackedDeviceId {

inline std::uint32_t unitIdOfPackedId(std::uint32_t id)
{
    return id & 0xFFu;
}

inline std::uint32_t clearModelIndex(std::uint32_t id)
{
    return id & ~0xFF00u;
}

inline bool isZeroId(std::uint32_t id)
{
    return id == 0;
}

inline bool hasNoKsdpModelBits(std::uint32_t id)
{
    return (id & 0x00FF0000u) == 0;
}

inline bool hasNoModelBits(std::uint32_t id)
{
    return (id & 0x00FFFF00u) == 0;
}

} // namespace PackedDeviceId
