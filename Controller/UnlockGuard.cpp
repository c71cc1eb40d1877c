#include "Controller/UnlockGuard.h"

#include <algorithm>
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
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clock() < m_refusedUntil;
}

bool UnlockGuard::attempt(const std::string& storedCode, const std::string& enteredCode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto now = m_clock();
    if (now < m_refusedUntil)
        return false;
    if (equalInConstantTime(storedCode, enteredCode)) {
        m_failures = 0;
        return true;
    }
    if (++m_failures >= kFailuresBeforeLockout) {
        m_failures = 0;
        m_refusedUntil = now + kLockout;
    }
    return false;
}

bool UnlockGuard::equalInConstantTime(const std::string& left, const std::string& right)
{
    // Every position of the longer text is visited, so the time taken tells
    // nothing about where the texts differ.
    const std::size_t length = std::max(left.size(), right.size());
    unsigned difference = left.size() == right.size() ? 0u : 1u;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char a = i < left.size() ? static_cast<unsigned char>(left[i]) : 0;
        const unsigned char b = i < right.size() ? static_cast<unsigned char>(right[i]) : 0;
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}
