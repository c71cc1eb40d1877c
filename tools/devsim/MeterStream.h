#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace devsim {

// The meters one connection asked for, and their notification lines.
class MeterStream {
public:
    using Clock = std::chrono::steady_clock;

    MeterStream(std::chrono::milliseconds interval, std::size_t valueCount);

    // Starts (or keeps) streaming `address`; the first line is due at once.
    void start(const std::string& address, Clock::time_point now);
    void stop(const std::string& address);

    bool active() const;
    Clock::time_point nextDue() const;

    // One "NOTIFY mtr" line per started meter when a round is due.
    std::vector<std::string> takeDueLines(Clock::time_point now);

private:
    std::string lineFor(const std::string& address) const;

    std::chrono::milliseconds interval_;
    std::size_t valueCount_;
    std::vector<std::string> addresses_;
    Clock::time_point nextDue_{};
    unsigned round_ = 0;
};

} // namespace devsim
