#pragma once

#include "Platform/RandomSource.h"
#include "Platform/SocketAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A minimal TCP peer (a device's side of the wire) on its own random
// loopback address, written on the plain system calls so that it does not
// depend on the code under test.
class LoopbackTcpPeer
{
public:
    explicit LoopbackTcpPeer(bool listening = true, int backlog = 8)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(randomHostAddress());
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || (listening && ::listen(listener_, backlog) != 0))
            ADD_FAILURE() << "peer set-up failed: " << std::strerror(errno);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        address_ = Platform::SocketAddress(address);
    }

    ~LoopbackTcpPeer()
    {
        closeConnection();
        ::close(listener_);
    }

    LoopbackTcpPeer(const LoopbackTcpPeer&) = delete;
    LoopbackTcpPeer& operator=(const LoopbackTcpPeer&) = delete;

    const Platform::SocketAddress& address() const { return address_; }
    std::uint32_t hostAddress() const { return address_.address(); }
    std::uint16_t port() const { return address_.port(); }

    bool accept()
    {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, 10000) != 1)
            return false;
        connection_ = ::accept(listener_, nullptr, nullptr);
        return connection_ >= 0;
    }

    void send(const std::string& data)
    {
        ASSERT_EQ(::send(connection_, data.data(), data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(data.size()));
    }

    // Like send, for a peer that expects the other side to go away: false
    // when the bytes did not go out.
    bool trySend(const std::string& data)
    {
        return ::send(connection_, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
    }

    // The longest one read below waits in all: a side that sends less than
    // asked, or trickles it, ends the wait here instead of holding the test
    // until CTest's own time-out. Generous beside the longest read a test
    // makes (8 MiB on loopback, well under 10 s with ThreadSanitizer).
    static constexpr std::chrono::seconds kOverallLimit{120};

    // Reads until `size` bytes came, the connection ended or `overall`
    // passed.
    std::string receive(std::size_t size, std::chrono::milliseconds overall = kOverallLimit)
    {
        const auto end = std::chrono::steady_clock::now() + overall;
        std::string data;
        std::vector<char> buffer(64 * 1024);
        while (data.size() < size) {
            const ssize_t got = receiveSome(buffer.data(), std::min(buffer.size(), size - data.size()), end);
            if (got <= 0)
                break;
            data.append(buffer.data(), static_cast<std::size_t>(got));
        }
        return data;
    }

    // Reads a byte at a time, so that nothing behind `marker` is taken,
    // until what came ends with `marker`, `most` bytes came, the connection
    // ended or `overall` passed.
    std::string receiveUntil(const std::string& marker, std::size_t most,
                             std::chrono::milliseconds overall = kOverallLimit)
    {
        const auto end = std::chrono::steady_clock::now() + overall;
        std::string data;
        char byte = 0;
        while (data.size() < most
               && (data.size() < marker.size() || data.compare(data.size() - marker.size(), marker.size(), marker) != 0)
               && receiveSome(&byte, 1, end) == 1)
            data += byte;
        return data;
    }

    // Whether the other side ended the connection, with no byte before its
    // end, within `overall`.
    bool receiveEnd(std::chrono::milliseconds overall = kOverallLimit)
    {
        char byte = 0;
        return receiveSome(&byte, 1, std::chrono::steady_clock::now() + overall) == 0;
    }

    // Reads until the data received ends with `mark` (what came after it
    // stays for the next call); empty when the connection ended first or
    // `overall` passed.
    std::string receiveThrough(const std::string& mark, std::chrono::milliseconds overall = kOverallLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + overall;
        std::vector<char> buffer(4096);
        for (;;) {
            const std::size_t end = pending_.find(mark);
            if (end != std::string::npos) {
                std::string data = pending_.substr(0, end + mark.size());
                pending_.erase(0, end + mark.size());
                return data;
            }
            const ssize_t got = receiveSome(buffer.data(), buffer.size(), deadline);
            if (got <= 0)
                return std::string();
            pending_.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }

    void closeConnection()
    {
        if (connection_ >= 0)
            ::close(connection_);
        connection_ = -1;
    }

private:
    // One receive of at most `size` bytes once some came: their count, 0 at
    // the connection's end, -1 on an error or when `end` passed first.
    ssize_t receiveSome(char* bytes, std::size_t size, std::chrono::steady_clock::time_point end)
    {
        for (;;) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return -1;
            pollfd entry{connection_, POLLIN, 0};
            const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno != EINTR)
                return -1;
            if (ready == 1)
                return ::recv(connection_, bytes, size, 0);
        }
    }

    // A host-order address in 127.0.0.0/8 with no zero part.
    static std::uint32_t randomHostAddress()
    {
        const auto part = [] { return Platform::RandomSource::below(254) + 1; };
        return (127u << 24) | (part() << 16) | (part() << 8) | part();
    }

    int listener_ = -1;
    int connection_ = -1;
    std::string pending_; // received after the last mark, for receiveThrough
    Platform::SocketAddress address_;
};
