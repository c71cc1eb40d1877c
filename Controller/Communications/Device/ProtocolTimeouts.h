#pragma once

#include <chrono>
#include <functional>

namespace TRLN_Communications {

// The time limits of a device connection and the clock they are measured
// with. The defaults are the protocol's; tests shorten the limits or give a
// clock of their own, so that no test waits out the real spans.
struct ProtocolTimeouts
{
    using Clock = std::chrono::steady_clock;

    // How long the opening exchange may take before the device counts as lost.
    std::chrono::milliseconds opening{4000};
    // How long a connection may stay silent, counted from the last byte
    // received, before the device counts as lost.
    std::chrono::milliseconds silence{10000};
    // How long one send may wait for the device to take its bytes before
    // the device counts as lost.
    std::chrono::milliseconds send{1000};
    // The clock of the silence limit.
    std::function<Clock::time_point()> now = Clock::now;
};

} // namespace TRLN_Communications
