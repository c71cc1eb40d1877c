#pragma once

#include "tests/Support/RandomLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP relay on its own random loopback address: it accepts connections on
// a port and passes each on to the same port of a target loopback address,
// both ways. Held, it reads nothing more from the side that connected to
// it, so what that side sends waits unread: a client that waits for the
// answer to its request keeps waiting, and one that writes more than the
// sockets between them hold stalls in its send; answers from the target
// still come through, and new connections are still taken. Opened, it
// passes on what waited. Written on the plain system calls, independent of
// the code under test.
class GatedTcpRelay
{
public:
    // receiveBuffer > 0 shrinks the receive buffer of the accepted
    // connections, so that a held client stalls soon.
    GatedTcpRelay(std::string target, std::uint16_t port, int receiveBuffer = 4096)
        : m_address(randomLoopbackAddress()), m_target(std::move(target)), m_port(port)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (receiveBuffer > 0)
            ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        const sockaddr_in local = socketAddress(m_address);
        if (::pipe2(m_wake.data(), O_CLOEXEC | O_NONBLOCK) != 0
            || ::bind(m_listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0
            || ::listen(m_listener, 16) != 0) {
            ADD_FAILURE() << "relay set-up failed on " << m_address << ":" << port << ": " << std::strerror(errno);
            return;
        }
        m_thread = std::thread([this] { run(); });
    }

    ~GatedTcpRelay()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        wake();
        if (m_thread.joinable())
            m_thread.join();
        for (Link& link : m_links) {
            ::close(link.client);
            ::close(link.server);
        }
        ::close(m_listener);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    GatedTcpRelay(const GatedTcpRelay&) = delete;
    GatedTcpRelay& operator=(const GatedTcpRelay&) = delete;

    const std::string& address() const { return m_address; }
    std::uint32_t hostAddress() const { return hostOrderAddress(m_address); }

    // From now on nothing more is read from the clients.
    void hold()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = true;
            m_holding = false;
        }
        wake();
    }

    // Whether, while held, a client has sent something that waits unread;
    // waits at most `patience` for it.
    bool waitUntilHolding(std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [this] { return m_holding; });
    }

    // Passes on what waited, and everything after it.
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = false;
            m_holding = false;
        }
        wake();
    }

private:
    // Bytes kept for one direction before the relay stops reading it.
    static constexpr std::size_t kMaxPending = 1024 * 1024;

    struct Link
    {
        int client = -1;
        int server = -1;
        std::string toServer;
        std::string toClient;
        bool clientEnded = false; // the client closed its sending side
        bool serverEnded = false;
        bool serverShut = false;  // the server was told the client ended
        bool clientShut = false;
        bool waiting = false;     // held with unread bytes from the client
        bool broken = false;
    };

    static sockaddr_in socketAddress(const std::string& address, std::uint16_t port)
    {
        sockaddr_in result{};
        result.sin_family = AF_INET;
        result.sin_port = htons(port);
        ::inet_pton(AF_INET, address.c_str(), &result.sin_addr);
        return result;
    }

    sockaddr_in socketAddress(const std::string& address) const { return socketAddress(address, m_port); }

    void wake()
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }

    bool held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }

    void acceptClient()
    {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in target = socketAddress(m_target);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            return;
        }
        ::fcntl(server, F_SETFL, ::fcntl(server, F_GETFL) | O_NONBLOCK);
        Link link;
        link.client = client;
        link.server = server;
        m_links.push_back(std::move(link));
    }

    // Reads what `from` has into `into`; false when it ended or failed.
    static bool take(int from, std::string& into, bool& ended)
    {
        char chunk[16384];
        const ssize_t got = ::recv(from, chunk, sizeof chunk, 0);
        if (got > 0) {
            into.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
        if (got == 0) {
            ended = true;
            return true;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    static bool give(int to, std::string& from)
    {
        const ssize_t sent = ::send(to, from.data(), from.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            from.erase(0, static_cast<std::size_t>(sent));
            return true;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    void run()
    {
        for (;;) {
            bool heldNow = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stop)
                    return;
                heldNow = m_held;
                if (!heldNow) {
                    for (Link& link : m_links)
                        link.waiting = false;
                }
            }
            std::vector<pollfd> entries{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const Link& link : m_links) {
                short client = link.toClient.empty() ? 0 : POLLOUT;
                if (!link.clientEnded && link.toServer.size() < kMaxPending && !(heldNow && link.waiting))
                    client |= POLLIN;
                short server = link.toServer.empty() ? 0 : POLLOUT;
                if (!link.serverEnded && link.toClient.size() < kMaxPending)
                    server |= POLLIN;
                entries.push_back({client != 0 ? link.client : -1, client, 0});
                entries.push_back({server != 0 ? link.server : -1, server, 0});
            }
            if (::poll(entries.data(), entries.size(), -1) < 0 && errno != EINTR)
                return;
            if (entries[0].revents != 0) {
                char drain[64];
                while (::read(m_wake[0], drain, sizeof drain) > 0) {
                }
            }
            std::size_t at = 2;
            for (Link& link : m_links) {
                const short client = entries[at++].revents;
                const short server = entries[at++].revents;
                if (client & (POLLIN | POLLHUP | POLLERR)) {
                    if (held()) {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        link.waiting = true;
                        m_holding = true;
                        m_changed.notify_all();
                    } else if (!take(link.client, link.toServer, link.clientEnded)) {
                        link.broken = true;
                    }
                }
                if ((server & (POLLIN | POLLHUP | POLLERR)) && !take(link.server, link.toClient, link.serverEnded))
                    link.broken = true;
                if ((client & POLLOUT) && !give(link.client, link.toClient))
                    link.broken = true;
                if ((server & POLLOUT) && !give(link.server, link.toServer))
                    link.broken = true;
                if (link.clientEnded && link.toServer.empty() && !link.serverShut) {
                    ::shutdown(link.server, SHUT_WR);
                    link.serverShut = true;
                }
                if (link.serverEnded && link.toClient.empty() && !link.clientShut) {
                    ::shutdown(link.client, SHUT_WR);
                    link.clientShut = true;
                }
            }
            for (auto link = m_links.begin(); link != m_links.end();) {
                if (link->broken || (link->serverShut && link->clientShut)) {
                    ::close(link->client);
                    ::close(link->server);
                    link = m_links.erase(link);
                } else {
                    ++link;
                }
            }
            if (entries[1].revents & POLLIN)
                acceptClient();
        }
    }

    const std::string m_address;
    const std::string m_target;
    const std::uint16_t m_port;
    int m_listener = -1;
    std::array<int, 2> m_wake{{-1, -1}};
    std::list<Link> m_links;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_holding = false;
    bool m_stop = false;
    std::thread m_thread;
};
