#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// Conversions between the dotted text of an IPv4 address ("192.168.0.10")
// and the address as a host-byte-order number, plus the byte-order changes
// the communication code needs at its boundaries.
class IPv4Address
{
public:
    // The address of a strict dotted-decimal text (four decimal parts, each
    // 0..255, nothing else); none for any other text.
    static std::optional<std::uint32_t> parse(const std::string& text);

    // The dotted-decimal text of a host-order address.
    static std::string toText(std::uint32_t hostOrder);

    static std::uint32_t toNetworkOrder(std::uint32_t hostOrder);
    static std::uint32_t toHostOrder(std::uint32_t networkOrder);
};

} // namespace Platform
