#pragma once

#include "Platform/SocketAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A plain UDP socket for the test's side of the wire, written on the system
// calls so that it does not depend on the code under test. It is bound to
// the given host-order address and port (address reuse allowed), and may be
// allowed to broadcast.
class LoopbackUdpPeer
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // Only a safety net against hanging; nothing asserts how long anything took.
    static constexpr std::chrono::milliseconds kPatience{10000};

    LoopbackUdpPeer(std::uint32_t address, std::uint16_t port, bool broadcasting = false)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (broadcasting)
            ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        const Platform::SocketAddress local(address, port);
        bound_ = ::bind(fd_, local.data(), local.size()) == 0;
    }
    ~LoopbackUdpPeer() { ::close(fd_); }
    LoopbackUdpPeer(const LoopbackUdpPeer&) = delete;
    LoopbackUdpPeer& operator=(const LoopbackUdpPeer&) = delete;

    bool bound() const { return bound_; }

    void sendTo(const Bytes& datagram, const Platform::SocketAddress& to)
    {
        ASSERT_EQ(::sendto(fd_, datagram.data(), datagram.size(), 0, to.data(), to.size()),
                  static_cast<ssize_t>(datagram.size()));
    }

    // Whether a datagram waits already, without waiting for one.
    bool hasPending() const
    {
        pollfd entry{fd_, POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1;
    }

    // The next datagram and its sender; none when nothing came in time.
    std::optional<Bytes> receive(Platform::SocketAddress& from)
    {
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(kPatience.count())) != 1)
            return std::nullopt;
        Bytes datagram(65536);
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t got = ::recvfrom(fd_, datagram.data(), datagram.size(), 0,
                                       reinterpret_cast<sockaddr*>(&sender), &length);
        if (got < 0)
            return std::nullopt;
        datagram.resize(static_cast<std::size_t>(got));
        from = Platform::SocketAddress(sender);
        return datagram;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};
