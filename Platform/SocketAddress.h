#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>

namespace Platform {

// An IPv4 socket address (address and port). The accessors speak host byte
// order; the stored sockaddr_in is in network byte order, ready for the
// socket calls.
class SocketAddress
{
public:
    // 0.0.0.0, port 0.
    SocketAddress();
    SocketAddress(std::uint32_t hostOrderAddress, std::uint16_t port);
    explicit SocketAddress(const sockaddr_in& address);

    // The address of a dotted-decimal text and a port; none for bad text.
    static std::optional<SocketAddress> fromText(const std::string& dottedAddress, std::uint16_t port);

    std::uint32_t address() const;
    std::uint16_t port() const;
    // The address alone as dotted text ("127.0.0.1").
    std::string addressText() const;
    // Address and port ("127.0.0.1:49280").
    std::string text() const;

    const sockaddr* data() const;
    socklen_t size() const;
    const sockaddr_in& raw() const;

    bool operator==(const SocketAddress& other) const;
    bool operator!=(const SocketAddress& other) const;

private:
    sockaddr_in address_;
};

} // namespace Platform
