#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The parameters a device reports in its answer to the SDP probe.
class UDP_Vesper_Param
{
public:
    UDP_Vesper_Param() = default;
    UDP_Vesper_Param(const UDP_Vesper_Param&) = default;
    UDP_Vesper_Param& operator=(const UDP_Vesper_Param&) = default;
    virtual ~UDP_Vesper_Param();

    // Resets every field to its default (zero bytes, empty texts).
    void clear();

    std::array<std::uint8_t, 6> macAddress{};
    // First byte first: read as a 32-bit word it is in network byte order.
    std::array<std::uint8_t, 4> ipAddress{};
    std::string deviceName; // the model name
    std::string pVer;
    std::string kVer;
    std::string serialNo;
    std::string dLabel;
    std::string cName00;
    std::uint8_t deviceId = 0; // the unit id
    std::uint8_t dipSwitch = 0;
    std::uint8_t rotSwitch = 0;
};

} // namespace TRLN_Communications
