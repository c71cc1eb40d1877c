/*
 * Converts between host-order values and the network-order sockaddr_in held in address_. The
 * constructors all leave the family at AF_INET, and the rest derives from that one field: text
 * from address() and port(), equality from the same two.
 */
#include "Platform/SocketAddress.h"

#include "Platform/IPv4Address.h"

#include <arpa/inet.h>

namespace Platform {

SocketAddress::SocketAddress()
    : SocketAddress(INADDR_ANY, 0)
{
}

SocketAddress::SocketAddress(std::uint32_t hostOrderAddress, std::uint16_t port)
    : address_{}
{
    address_.sin_family = AF_INET;
    address_.sin_port = htons(port);
    address_.sin_addr.s_addr = htonl(hostOrderAddress);
}

SocketAddress::SocketAddress(const sockaddr_in& address)
    : address_(address)
{
    // Set again because the caller's structure may carry another family or none, and the system
    // calls read this field through data().
    address_.sin_family = AF_INET;
}

std::optional<SocketAddress> SocketAddress::fromText(const std::string& dottedAddress, std::uint16_t port)
{
    const auto address = IPv4Address::parse(dottedAddress);
    if (!address)
        return std::nullopt;
    return SocketAddress(*address, port);
}

std::uint32_t SocketAddress::address() const
{
    return ntohl(address_.sin_addr.s_addr);
}

std::uint16_t SocketAddress::port() const
{
    return ntohs(address_.sin_port);
}

std::string SocketAddress::addressText() const
{
    return IPv4Address::toText(address());
}

std::string SocketAddress::text() const
{
    return addressText() + ":" + std::to_string(port());
}

const sockaddr* SocketAddress::data() const
{
    return reinterpret_cast<const sockaddr*>(&address_);
}

socklen_t SocketAddress::size() const
{
    return sizeof address_;
}

const sockaddr_in& SocketAddress::raw() const
{
    return address_;
}

// Compares the two accessors and not the raw bytes, so differing sin_zero padding in two copied
// structures does not make them unequal.
bool SocketAddress::operator==(const SocketAddress& other) const
{
    return address() == other.address() && port() == other.port();
}

bool SocketAddress::operator!=(const SocketAddress& other) const
{
    return !(*this == other);
}

} // namespace Platform
