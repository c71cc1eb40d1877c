#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

// Sends a request on a fresh TCP connection to a loopback listener and
// reads until the listener closes the connection, stays quiet for
// `quietMs`, has sent 64 KiB or `overall` passed (a listener that trickles
// bytes ends the read there, not at CTest's own time-out). Written on the
// plain system calls.
inline std::string loopbackExchange(const std::string& address, std::uint16_t port, const std::string& request,
                                    int quietMs = 300, std::chrono::milliseconds overall = std::chrono::seconds(120))
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + overall;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    std::string answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0
        && ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char chunk[4096];
        pollfd entry{fd, POLLIN, 0};
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
            if (answer.size() >= 64 * 1024 || left.count() <= 0
                || ::poll(&entry, 1, static_cast<int>(std::min<long long>(quietMs, left.count()))) != 1)
                break;
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            answer.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return answer;
}
