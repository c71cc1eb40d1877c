/*
 * Each arm starts a thread that sleeps on a condition variable until the deadline or a cancel, and
 * then calls the function or leaves. Arming again first ends the previous thread, so the cancelled
 * flag can be cleared for the new one.
 */
#include "Controller/Communications/Transport/OneShotTimer.h"

#include "Platform/ThreadLauncher.h"

namespace TRLN_Communications {

OneShotTimer::~OneShotTimer()
{
    cancelAndJoin();
}

bool OneShotTimer::arm(std::chrono::milliseconds delay, std::function<void()> onExpiry)
{
    cancelAndJoin();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = false;
    }
    const auto deadline = std::chrono::steady_clock::now() + delay;
    m_thread = Platform::ThreadLauncher::start([this, deadline, onExpiry = std::move(onExpiry)] {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate's result decides, so a cancel seen here wins even when the deadline
            // has passed too. After this block a cancel no longer holds the function back.
            if (m_wake.wait_until(lock, deadline, [this] { return m_cancelled; }))
                return;
        }
        try {
            onExpiry();
        } catch (...) {
            // Nothing may escape the timer's thread.
        }
    });
    return m_thread.joinable();
}

void OneShotTimer::cancel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = true;
    m_wake.notify_all();
}

void OneShotTimer::cancelAndJoin()
{
    cancel();
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == boost::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

} // namespace TRLN_Communications
