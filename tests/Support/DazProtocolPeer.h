#pragma once

#include "tests/Support/RandomLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A DAZ device that does only what the protocol promises, on the DAZ port of
// its own random loopback address: it answers the opening exchange and the
// requests whose replies the protocol defines (run mode, product name, mode
// lines, get, gett, set; any other command with an ERROR line), and a bare
// keep-alive (an empty line) as it is told: with an empty line, or with
// nothing. It serves every connection made to it, on a thread of its own,
// and can be told to answer nothing but the opening exchange, or to stall
// (read and accept nothing for a while) once it has been quiet. Written on
// the plain system calls, independent of the code under test.
class DazProtocolPeer
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint16_t kPort = 49280;

    enum class KeepAliveAnswer { EmptyLine, Nothing };
    enum class Answers { All, OpeningOnly };

    explicit DazProtocolPeer(KeepAliveAnswer keepAliveAnswer, std::string productName = "DZM-16")
        : m_keepAliveAnswer(keepAliveAnswer)
        , m_productName(std::move(productName))
        , m_address(randomLoopbackAddress())
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(kPort);
        local.sin_addr.s_addr = htonl(hostAddress());
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
            || ::listen(m_listener, 8) != 0 || ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            ADD_FAILURE() << "DAZ peer set-up failed on " << m_address << ": " << std::strerror(errno);
        m_thread = std::thread([this] { serve(); });
    }

    ~DazProtocolPeer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_changed.notify_all();
        }
        wake();
        m_thread.join();
        for (const Connection& connection : m_connections)
            ::close(connection.socket);
        ::close(m_listener);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    DazProtocolPeer(const DazProtocolPeer&) = delete;
    DazProtocolPeer& operator=(const DazProtocolPeer&) = delete;

    std::uint32_t hostAddress() const { return hostOrderAddress(m_address); }

    // What the peer answers from now on, on every connection.
    void setAnswers(Answers answers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers = answers;
    }

    // Once the peer has answered nothing for `quiet` (after it answered
    // something), it reads and accepts nothing for `span`, then serves as
    // before. Once.
    void stallWhenQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds span)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stallPlan = StallPlan{quiet, span};
        }
        wake();
    }

    // When the peer sent its first answer after the stall.
    std::optional<Clock::time_point> firstAnswerAfterStall() const { return read(m_firstAnswerAfterStall); }

    // Run-mode questions after a connection's opening exchange (the opening
    // exchange asks the run mode first), on all connections: those asked,
    // and those answered.
    bool waitForQuestionsAsked(int count, std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] { return m_questionsAsked >= count; });
    }
    int questionsAnswered() const { return read(m_questionsAnswered); }
    bool waitForQuestionsAnswered(int count, std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] { return m_questionsAnswered >= count; });
    }
    // Waits until the peer has accepted `count` connections in all.
    bool waitForConnections(int count, std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] { return m_accepted >= count; });
    }

private:
    struct Connection
    {
        int socket;
        std::string received;
        bool runModeAsked = false;
    };
    struct StallPlan
    {
        std::chrono::milliseconds quiet;
        std::chrono::milliseconds span;
    };

    template <class Value>
    Value read(const Value& value) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return value;
    }

    void wake() const
    {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }

    void serve()
    {
        for (;;) {
            std::optional<Clock::time_point> stallAt;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stopping)
                    return;
                if (m_stallPlan && m_lastAnswer)
                    stallAt = *m_lastAnswer + m_stallPlan->quiet;
            }
            if (stallAt && Clock::now() >= *stallAt) {
                stall();
                continue;
            }
            std::vector<pollfd> entries{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const Connection& connection : m_connections)
                entries.push_back({connection.socket, POLLIN, 0});
            int timeout = -1;
            if (stallAt) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(*stallAt - Clock::now());
                timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
            }
            if (::poll(entries.data(), entries.size(), timeout) < 0 && errno != EINTR)
                return;
            if (entries[0].revents != 0) {
                char drain[64];
                while (::read(m_wake[0], drain, sizeof drain) > 0) {
                }
            }
            // Only the connections polled here have entries: those acceptAll
            // adds behind them wait for the next round.
            const std::size_t polled = m_connections.size();
            if (entries[1].revents != 0)
                acceptAll();
            for (std::size_t i = polled; i-- > 0;) {
                if (entries[i + 2].revents != 0 && !readFrom(m_connections[i])) {
                    ::close(m_connections[i].socket);
                    m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
    }

    // Reads and accepts nothing for the plan's span, unless stopped.
    void stall()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const Clock::time_point end = Clock::now() + m_stallPlan->span;
        m_stallPlan.reset();
        m_changed.wait_until(lock, end, [this] { return m_stopping; });
        m_stallEnd = Clock::now();
    }

    void acceptAll()
    {
        for (;;) {
            const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0)
                return;
            m_connections.push_back(Connection{socket, std::string()});
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_accepted;
            m_changed.notify_all();
        }
    }

    // False when the connection ended.
    bool readFrom(Connection& connection)
    {
        char buffer[4096];
        const ssize_t got = ::recv(connection.socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            connection.received.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = connection.received.find('\n'); end != std::string::npos;
             end = connection.received.find('\n')) {
            std::string line = connection.received.substr(0, end);
            connection.received.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::optional<std::string> reply = answer(connection, line);
            if (reply)
                ::send(connection.socket, reply->data(), reply->size(), MSG_NOSIGNAL);
        }
        return true;
    }

    // The reply to one line, newline included; none when it gets none.
    std::optional<std::string> answer(Connection& connection, const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::optional<std::string> reply = replyTo(connection, line);
        if (reply && !line.empty()) {
            m_lastAnswer = Clock::now();
            if (m_stallEnd && !m_firstAnswerAfterStall)
                m_firstAnswerAfterStall = m_lastAnswer;
        }
        m_changed.notify_all();
        return reply;
    }

    // Under m_mutex.
    std::optional<std::string> replyTo(Connection& connection, const std::string& line)
    {
        if (line.empty()) {
            if (m_keepAliveAnswer == KeepAliveAnswer::EmptyLine)
                return std::string("\n");
            return std::nullopt;
        }
        std::istringstream words(line);
        std::string command;
        std::string kind;
        words >> command >> kind;
        const bool question = command == "devstatus" && connection.runModeAsked;
        if (question)
            ++m_questionsAsked;
        const bool opening = command == "devinfo" || command == "scpmode" || (command == "devstatus" && !question);
        if (m_answers == Answers::OpeningOnly && !opening)
            return std::nullopt;
        if (command == "devstatus" && kind == "runmode") {
            if (question)
                ++m_questionsAnswered;
            connection.runModeAsked = true;
            return std::string("OK devstatus runmode normal\n");
        }
        if (command == "devinfo" && kind == "productname")
            return "OK devinfo productname \"" + m_productName + "\"\n";
        if (command == "scpmode" || command == "set")
            return "OK " + line + "\n";
        if (command == "get")
            return "OK " + line + " 0\n";
        if (command == "gett")
            return "OK " + line + " \"0\"\n";
        return "ERROR " + command + " UnknownCommand\n";
    }

    const KeepAliveAnswer m_keepAliveAnswer;
    const std::string m_productName;
    const std::string m_address;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    // The serving thread's own.
    std::vector<Connection> m_connections;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    Answers m_answers = Answers::All;
    std::optional<StallPlan> m_stallPlan;
    std::optional<Clock::time_point> m_lastAnswer;
    std::optional<Clock::time_point> m_stallEnd;
    std::optional<Clock::time_point> m_firstAnswerAfterStall;
    int m_questionsAsked = 0;
    int m_questionsAnswered = 0;
    int m_accepted = 0;
    std::thread m_thread;
};
