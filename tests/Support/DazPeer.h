#pragma once

#include "tests/Support/RandomLoopback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// The device side of a DAZ connection, scripted by the test: it listens on
// the DAZ port of its own random loopback address, answers the opening
// exchange with the replies it is told to give, and reads only when asked,
// so that it can play a device that skips a reply or stops reading. Written
// on the plain system calls, independent of the code under test.
class DazPeer
{
public:
    static constexpr std::uint16_t kPort = 49280;

    // The replies to the five opening lines, in their order.
    static std::vector<std::string> openingReplies(const std::string& productName = "DZM-16")
    {
        return {"OK devstatus runmode normal\n", "OK devinfo productname \"" + productName + "\"\n",
                "OK scpmode encoding utf8\n", "OK scpmode keepalive 10000\n", "OK scpmode valuetype raw\n"};
    }

    // receiveBuffer > 0 shrinks the receive buffer of the accepted
    // connection, so that a peer that does not read stalls its sender soon.
    explicit DazPeer(int receiveBuffer = 0)
        : m_address(randomLoopbackAddress())
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (receiveBuffer > 0)
            ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(kPort);
        local.sin_addr.s_addr = htonl(hostAddress());
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
            || ::listen(m_listener, 4) != 0)
            ADD_FAILURE() << "DAZ peer set-up failed on " << m_address << ": " << std::strerror(errno);
    }

    ~DazPeer()
    {
        closeConnection();
        ::close(m_listener);
    }

    DazPeer(const DazPeer&) = delete;
    DazPeer& operator=(const DazPeer&) = delete;

    const std::string& address() const { return m_address; }
    std::uint32_t hostAddress() const { return hostOrderAddress(m_address); }

    // Waits for the device's connection.
    bool accept()
    {
        pollfd entry{m_listener, POLLIN, 0};
        if (::poll(&entry, 1, 10000) != 1)
            return false;
        m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_connection >= 0;
    }

    // Sends the opening replies except the one with index `skipped`.
    void answerOpening(int skipped = -1, const std::string& productName = "DZM-16")
    {
        const std::vector<std::string> replies = openingReplies(productName);
        for (std::size_t i = 0; i < replies.size(); ++i) {
            if (static_cast<int>(i) != skipped)
                send(replies[i]);
        }
    }

    // A send that may fail (the device went away); false then.
    bool trySend(const std::string& data)
    {
        return ::send(m_connection, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
    }

    void send(const std::string& data)
    {
        ASSERT_EQ(::send(m_connection, data.data(), data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(data.size()));
    }

    // Waits (at most ten seconds) until the device's side has acknowledged
    // every byte sent: what was sent is then in the device's socket, for it
    // to read in one go.
    bool waitUntilAcknowledged() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            int unacknowledged = 0;
            if (::ioctl(m_connection, SIOCOUTQ, &unacknowledged) != 0)
                return false;
            if (unacknowledged == 0)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Everything the device sent, read until it closed the connection or
    // nothing more came for `quiet`.
    std::string receiveAll(std::chrono::milliseconds quiet = std::chrono::milliseconds(500))
    {
        std::string data;
        std::vector<char> buffer(256 * 1024);
        for (;;) {
            pollfd entry{m_connection, POLLIN, 0};
            if (::poll(&entry, 1, static_cast<int>(quiet.count())) != 1)
                return data;
            const ssize_t got = ::recv(m_connection, buffer.data(), buffer.size(), 0);
            if (got <= 0)
                return data;
            data.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }

    // Everything the device sent, read until `marker` has come (or the
    // device closed the connection, or `quiet` passed without a byte). The
    // limit follows the device's progress, not the length of what it sends:
    // a long stream that keeps coming is read to its end however slowly a
    // loaded machine or a sanitizer lets it pass.
    std::string receiveUntil(const std::string& marker,
                             std::chrono::milliseconds quiet = std::chrono::seconds(10))
    {
        std::string data;
        std::vector<char> buffer(256 * 1024);
        auto deadline = std::chrono::steady_clock::now() + quiet;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{m_connection, POLLIN, 0};
            if (::poll(&entry, 1, 100) != 1)
                continue;
            const ssize_t got = ::recv(m_connection, buffer.data(), buffer.size(), 0);
            if (got <= 0)
                return data;
            deadline = std::chrono::steady_clock::now() + quiet;
            const std::size_t from = data.size() > marker.size() ? data.size() - marker.size() : 0;
            data.append(buffer.data(), static_cast<std::size_t>(got));
            if (data.find(marker, from) != std::string::npos)
                return data;
        }
        return data;
    }

    void closeConnection()
    {
        if (m_connection >= 0)
            ::close(m_connection);
        m_connection = -1;
    }

private:
    std::string m_address;
    int m_listener = -1;
    int m_connection = -1;
};
