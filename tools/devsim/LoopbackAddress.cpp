/*
 * Converts the text with inet_pton(), which resolves no names, so "localhost" is refused, and
 * writes the result only after the range check.
 */
#include "tools/devsim/LoopbackAddress.h"

#include <arpa/inet.h>

#include <cstdint>

namespace devsim {

namespace {

constexpr std::uint8_t kLoopbackFirstOctet = 127;

} // namespace

bool LoopbackAddress::parse(const std::string& text, in_addr& address, std::string& error)
{
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
        error = "\"" + text + "\" is not a dotted IPv4 address";
        return false;
    }
    const auto firstOctet = static_cast<std::uint8_t>(ntohl(parsed.s_addr) >> 24);
    if (firstOctet != kLoopbackFirstOctet) {
        error = "\"" + text + "\" is not a loopback address (127.0.0.0/8 only)";
        return false;
    }
    address = parsed;
    return true;
}

} // namespace devsim
