#pragma once

#include <chrono>
#include <functional>

// How long a client waits before it connects again after its link dropped or
// an attempt failed: the first wait, doubled after each further loss up to
// the longest wait. A link that then stays up for the stable time counts as
// healthy, and the next loss waits the first wait again. The clock is a
// seam, so tests need not wait out real minutes.
class ReconnectBackoff
{
public:
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;

    static constexpr Milliseconds defaultFirstWait {1000};
    static constexpr Milliseconds defaultLongestWait {30000};
    static constexpr Milliseconds defaultStableTime {60000};

    explicit ReconnectBackoff(Milliseconds firstWait = defaultFirstWait, Milliseconds longestWait = defaultLongestWait,
                              Milliseconds stableTime = defaultStableTime,
                              std::function<Clock::time_point()> now = &Clock::now);

    // The link is up.
    void connected();
    // The link dropped or an attempt failed: the wait before the next attempt.
    Milliseconds nextWait();

private:
    Milliseconds m_firstWait;
    Milliseconds m_longestWait;
    Milliseconds m_stableTime;
    std::function<Clock::time_point()> m_now;
    Milliseconds m_wait;
    bool m_up = false;
    Clock::time_point m_upSince;
};
