#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// Sends a request on a fresh TCP connection to a loopback listener and
// reads until the listener closes the connection, stays quiet for
// `quietMs` or has sent 64 KiB. Written on the plain system calls.
inline std::string loopbackExchange(const std::string& address, std::uint16_t port, const std::string& request,
                                    int quietMs = 300)
{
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
        while (answer.size() < 64 * 1024 && ::poll(&entry, 1, quietMs) == 1) {
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            answer.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return answer;
}
