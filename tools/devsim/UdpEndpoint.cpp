/*
 * Holds one non-blocking UDP socket and keeps its traffic on loopback: open() checks the address
 * before binding, and sendTo() checks the destination. open() begins with close(), and a failed
 * socket step ends in close(), so fd_ is -1 whenever opening did not succeed.
 */
#include "tools/devsim/UdpEndpoint.h"

#include "tools/devsim/LoopbackAddress.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace devsim {

namespace {

// Larger than the biggest UDP payload over IPv4 (65507 bytes), so a datagram is not cut short.
constexpr std::size_t kMaxDatagram = 65536;
constexpr std::uint32_t kLoopbackNet = 0x7F000000u;
constexpr std::uint32_t kLoopbackMask = 0xFF000000u;

} // namespace

UdpEndpoint::~UdpEndpoint()
{
    close();
}

bool UdpEndpoint::open(const std::string& address, std::uint16_t port, std::string& error)
{
    close();
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (!LoopbackAddress::parse(address, local.sin_addr, error))
        return false;
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return fail("socket", error);
    // This has to be set before bind(), or a port already held by another socket would be refused.
    const int on = 1;
    if (::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        return fail("SO_REUSEADDR", error);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return fail("bind udp " + address + ":" + std::to_string(port), error);
    return true;
}

void UdpEndpoint::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

int UdpEndpoint::fd() const
{
    return fd_;
}

std::uint16_t UdpEndpoint::port() const
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool UdpEndpoint::receive(std::vector<std::uint8_t>& datagram, sockaddr_in& from)
{
    datagram.resize(kMaxDatagram);
    socklen_t fromLength = sizeof from;
    ssize_t received;
    do {
        received = ::recvfrom(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from),
                              &fromLength);
    } while (received < 0 && errno == EINTR);
    datagram.resize(received < 0 ? 0 : static_cast<std::size_t>(received));
    // An empty datagram also leaves the vector empty; the result tells it from no datagram.
    return received >= 0;
}

void UdpEndpoint::sendTo(const std::vector<std::uint8_t>& datagram, const sockaddr_in& to)
{
    if ((ntohl(to.sin_addr.s_addr) & kLoopbackMask) != kLoopbackNet)
        return;
    ::sendto(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
             reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

bool UdpEndpoint::fail(const std::string& what, std::string& error)
{
    // errno is saved first, since building the text or closing the socket may change it.
    const int code = errno;
    error = what + ": " + std::strerror(code);
    close();
    return false;
}

} // namespace devsim
