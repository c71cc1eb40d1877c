#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include <boost/thread/thread.hpp>

namespace TRLN_Communications {

// Calls a function once on a thread of its own when a time span has passed,
// unless it is cancelled first. Uses the steady clock.
class OneShotTimer
{
public:
    OneShotTimer() = default;
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;
    ~OneShotTimer();

    // Arms the timer; an armed timer is cancelled and joined first. False,
    // and nothing armed, when no thread could be started for it.
    bool arm(std::chrono::milliseconds delay, std::function<void()> onExpiry);
    // Stops a waiting timer without waiting for its thread.
    void cancel();
    // Cancels and waits for the timer's thread (not when called from that
    // thread itself, which is then left to end on its own).
    void cancelAndJoin();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_cancelled = false;
    boost::thread m_thread;
};

} // namespace TRLN_Communications
