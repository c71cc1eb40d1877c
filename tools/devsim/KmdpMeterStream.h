#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace devsim {

// The meters one connection asked to receive as KMDP datagrams: each
// request names a meter number and a UDP port of the asking host. Every
// round yields one datagram per request: the 20-byte packet header
// ("KMDP", name, code, round number) and one item of one-byte levels
// (type 8) whose id carries the meter number in its high byte.
class KmdpMeterStream {
public:
    using Clock = std::chrono::steady_clock;

    struct Datagram {
        std::uint16_t port;
        std::vector<std::uint8_t> bytes;
    };

    KmdpMeterStream(std::chrono::milliseconds interval, std::size_t valueCount);

    // Starts (or keeps) streaming meter `meter` to `port`; due at once.
    void start(std::uint8_t meter, std::uint16_t port, Clock::time_point now);

    bool active() const;
    Clock::time_point nextDue() const;

    std::vector<Datagram> takeDue(Clock::time_point now);

private:
    struct Target {
        std::uint8_t meter;
        std::uint16_t port;
    };

    std::vector<std::uint8_t> datagramFor(std::uint8_t meter) const;

    std::chrono::milliseconds interval_;
    std::size_t valueCount_;
    std::vector<Target> targets_;
    Clock::time_point nextDue_{};
    std::uint32_t round_ = 0;
};

} // namespace devsim
