/*
 * Converts IPv4 addresses between dotted text, host-order numbers and network order, leaning on
 * the system's inet functions.
 */
#include "Platform/IPv4Address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace Platform {

std::optional<std::uint32_t> IPv4Address::parse(const std::string& text)
{
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::string IPv4Address::toText(std::uint32_t hostOrder)
{
    in_addr address{};
    address.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address, text, sizeof text) == nullptr)
        return std::string();
    return text;
}

std::uint32_t IPv4Address::toNetworkOrder(std::uint32_t hostOrder)
{
    return htonl(hostOrder);
}

std::uint32_t IPv4Address::toHostOrder(std::uint32_t networkOrder)
{
    return ntohl(networkOrder);
}

} // namespace Platform
