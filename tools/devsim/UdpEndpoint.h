#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

// A non-blocking UDP socket bound to a loopback address and port, shared
// with other sockets on the same port (SO_REUSEADDR), so that several
// simulated devices can listen to the same broadcasts.
class UdpEndpoint {
public:
    UdpEndpoint() = default;
    UdpEndpoint(const UdpEndpoint&) = delete;
    UdpEndpoint& operator=(const UdpEndpoint&) = delete;
    ~UdpEndpoint();

    // False, with a reason in `error`, when the address is not a loopback
    // one or the socket cannot be bound.
    bool open(const std::string& address, std::uint16_t port, std::string& error);
    void close();

    int fd() const;
    // The bound port (useful after opening port 0); 0 when closed.
    std::uint16_t port() const;

    // Takes the next waiting datagram; false when none waits.
    bool receive(std::vector<std::uint8_t>& datagram, sockaddr_in& from);
    // Sends one datagram, but only to a loopback address.
    void sendTo(const std::vector<std::uint8_t>& datagram, const sockaddr_in& to);

private:
    bool fail(const std::string& what, std::string& error);

    int fd_ = -1;
};

} // namespace devsim
