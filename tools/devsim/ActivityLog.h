#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

// What the simulator saw, shared between its network thread and the
// threads that inspect it: every received line, the number of connections
// currently open and the number accepted so far.
class ActivityLog {
public:
    void recordLine(const std::string& line);
    std::vector<std::string> lines() const;

    // True as soon as a recorded line starts with `prefix` (also one
    // recorded earlier); false when the time-out passes first.
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const;
    // Waits for a line equal to `line` (the keep-alive is the empty line,
    // which every line starts with).
    bool waitForExactLine(const std::string& line, std::chrono::milliseconds timeout) const;
    // True as soon as the lines recorded so far pass `wanted` (called with
    // them under the log's lock, at once and after each change).
    bool waitForLines(const std::function<bool(const std::vector<std::string>&)>& wanted,
                      std::chrono::milliseconds timeout) const;

    void setClientCount(std::size_t count);
    std::size_t clientCount() const;
    bool waitForClientCount(std::size_t count, std::chrono::milliseconds timeout) const;

    void recordAccepted();
    // True as soon as at least `count` connections were accepted.
    bool waitForAcceptedCount(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    bool hasLineStartingWith(const std::string& prefix) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::size_t clientCount_ = 0;
    std::size_t acceptedCount_ = 0;
};

} // namespace devsim
