#pragma once

#include "tools/devsim/ClientSession.h"
#include "tools/devsim/LineSplitter.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace devsim {

// One accepted connection: a non-blocking socket with its input lines,
// its unsent output, lines held back for a delayed answer, and its
// protocol session. Closes the socket when destroyed.
class ClientConnection {
public:
    using Clock = std::chrono::steady_clock;

    ClientConnection(int fd, ClientSession session);
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;
    ~ClientConnection();

    int fd() const;
    ClientSession& session();

    // Reads what is available and appends the completed lines; marks the
    // connection closing when the peer closed it or the read failed.
    void receive(std::vector<std::string>& lines);

    // Sends as much queued output as the socket takes now.
    void flush();
    void queue(const std::string& bytes);
    bool wantsWrite() const;
    std::size_t unsentBytes() const;

    void defer(const std::string& line, Clock::time_point due);
    std::vector<std::string> takeDeferred(Clock::time_point now);
    bool hasDeferred() const;
    Clock::time_point nextDeferred() const;

    // Lines received so far, counted before any answer.
    std::size_t linesReceived() const;
    void countLine();

    void markClosing();
    bool closing() const;

private:
    struct Deferred {
        std::string line;
        Clock::time_point due;
    };

    int fd_;
    LineSplitter splitter_;
    std::string output_;
    std::deque<Deferred> deferred_;
    ClientSession session_;
    std::size_t linesReceived_ = 0;
    bool closing_ = false;
};

} // namespace devsim
