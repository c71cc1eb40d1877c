/*
 * Counts wrong codes and refuses attempts for a while after too many in a row. One mutex covers
 * the clock, the counter and the end of the refusal. The clock is called with that mutex held, so
 * it must not call back into the guard.
 */
#include "Controller/UnlockGuard.h"

#include "Platform/ConstantTime.h"

#include <utility>

UnlockGuard::UnlockGuard(Clock clock)
    : m_clock(std::move(clock))
{
}

void UnlockGuard::setClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_clock = std::move(clock);
}

bool UnlockGuard::isLockedOut() const
{
    return waitLeft().count() > 0;
}

std::chrono::seconds UnlockGuard::waitLeft() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto left = m_refusedUntil - m_clock();
    if (left <= std::chrono::steady_clock::duration::zero())
        return std::chrono::seconds::zero();
    return std::chrono::ceil<std::chrono::seconds>(left);
}

bool UnlockGuard::attempt(const std::string& storedCode, const std::string& enteredCode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto now = m_clock();
    // A refused attempt neither counts as a failure nor extends the wait.
    if (now < m_refusedUntil)
        return false;
    if (Platform::ConstantTime::equals(enteredCode, storedCode)) {
        m_failures = 0;
        return true;
    }
    if (++m_failures >= kFailuresBeforeLockout) {
        m_failures = 0;
        m_refusedUntil = now + kLockout;
    }
    return false;
}
