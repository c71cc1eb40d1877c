#pragma once

#include "tests/Support/RandomLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    // The longest any one read below waits in all, however the device keeps
    // sending: a device that trickles bytes ends the wait here instead of
    // holding the test until CTest's own time-out. Generous beside the
    // longest stream a test reads (8 MiB through a 4 KiB receive buffer,
    // under 10 s with ThreadSanitizer on a busy machine).
    static constexpr std::chrono::seconds kOverallLimit{120};

    // Everything the device sent, read until it closed the connection,
    // nothing more came for `quiet`, or `overall` passed.
    std::string receiveAll(std::chrono::milliseconds quiet = std::chrono::milliseconds(500),
                           std::chrono::milliseconds overall = kOverallLimit)
    {
        return receive(std::string(), quiet, overall);
    }

    // Everything the device sent, read until `marker` has come (or the
    // device closed the connection, or `quiet` passed without a byte, or
    // `overall` passed). The quiet limit follows the device's progress, not
    // the length of what it sends: a long stream that keeps coming is read
    // to its end however slowly a loaded machine or a sanitizer lets it
    // pass, up to the overall limit.
    std::string receiveUntil(const std::string& marker,
                             std::chrono::milliseconds quiet = std::chrono::seconds(10),
                             std::chrono::milliseconds overall = kOverallLimit)
    {
        return receive(marker, quiet, overall);
    }

    void closeConnection()
    {
        if (m_connection >= 0)
            ::close(m_connection);
        m_connection = -1;
    }

private:
    // What receiveAll and receiveUntil read; an empty marker reads on until
    // one of the limits ends the wait.
    std::string receive(const std::string& marker, std::chrono::milliseconds quiet,
                        std::chrono::milliseconds overall)
    {
        using Clock = std::chrono::steady_clock;
        std::string data;
        std::vector<char> buffer(256 * 1024);
        const Clock::time_point end = Clock::now() + overall;
        Clock::time_point progressEnd = Clock::now() + quiet;
        for (;;) {
            const Clock::time_point now = Clock::now();
            const Clock::time_point deadline = std::min(end, progressEnd);
            if (now >= deadline)
                return data;
            pollfd entry{m_connection, POLLIN, 0};
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            if (::poll(&entry, 1, static_cast<int>(left.count())) != 1)
                continue;
            const ssize_t got = ::recv(m_connection, buffer.data(), buffer.size(), 0);
            if (got <= 0)
                return data;
            progressEnd = Clock::now() + quiet;
            const std::size_t from = data.size() > marker.size() ? data.size() - marker.size() : 0;
            data.append(buffer.data(), static_cast<std::size_t>(got));
            if (!marker.empty() && data.find(marker, from) != std::string::npos)
                return data;
        }
    }

    std::string m_address;
    int m_listener = -1;
    int m_connection = -1;
};
