#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

// The device side of KSDP discovery (UDP port 54330): recognises a
// "_kpa-daz" request and builds the response a device gives, naming its
// address, model name and unit text.
class KsdpAnswer {
public:
    static constexpr std::uint16_t kPort = 54330;
    // Texts travel behind a one-byte length.
    static constexpr std::size_t kMaxTextLength = 255;

    struct Identity {
        std::uint32_t address = 0; // IPv4, host byte order
        std::string modelName;
        std::string unitText;
    };

    // A well-formed request (not a response) for the "_kpa-daz" service.
    static bool isDazRequest(const std::vector<std::uint8_t>& datagram);
    // The same for any service name.
    static bool isRequestFor(const std::vector<std::uint8_t>& datagram, const std::string& service);

    // The response packet. Texts longer than kMaxTextLength are cut.
    static std::vector<std::uint8_t> build(const Identity& identity);
    // A response of `service` from `address` (host byte order) with the body
    // given.
    static std::vector<std::uint8_t> response(std::uint32_t address, const std::string& service,
                                              const std::vector<std::uint8_t>& body);
};

} // namespace devsim
