#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

// The device side of SDP discovery (UDP port 12302): recognises the
// controller's 45-byte probe and builds the SLIP-framed answer a device
// gives, with its MAC and IP address, model name and unit id.
class SdpAnswer {
public:
    static constexpr std::uint16_t kPort = 12302;

    struct Identity {
        std::uint32_t address = 0; // IPv4, host byte order
        std::string modelName;
        std::uint8_t unitId = 0;
    };

    // A frame starting with the frame code whose header carries the probe's
    // command words.
    static bool isProbe(const std::vector<std::uint8_t>& datagram);

    // The escaped answer frame, ready to send.
    static std::vector<std::uint8_t> build(const Identity& identity);

private:
    static std::vector<std::uint8_t> parameterRegion(const Identity& identity);
    static std::vector<std::uint8_t> frame(const std::vector<std::uint8_t>& region);
    static std::vector<std::uint8_t> escape(const std::vector<std::uint8_t>& frame);
};

} // namespace devsim
