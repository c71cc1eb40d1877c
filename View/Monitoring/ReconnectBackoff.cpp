/*
 * Derives each wait from two calls: connected() notes when a link came up, nextWait() ends it and
 * stores the doubled wait for next time.
 */
#include "View/Monitoring/ReconnectBackoff.h"

#include <algorithm>

ReconnectBackoff::ReconnectBackoff(Milliseconds firstWait, Milliseconds longestWait, Milliseconds stableTime,
                                   std::function<Clock::time_point()> now)
    : m_firstWait(std::max(firstWait, Milliseconds(1)))
    , m_longestWait(std::max(longestWait, m_firstWait))
    , m_stableTime(stableTime)
    , m_now(now ? std::move(now) : std::function<Clock::time_point()>(&Clock::now))
    , m_wait(m_firstWait)
{
}

void ReconnectBackoff::connected()
{
    m_up = true;
    m_upSince = m_now();
}

ReconnectBackoff::Milliseconds ReconnectBackoff::nextWait()
{
    if (m_up && m_now() - m_upSince >= m_stableTime)
        m_wait = m_firstWait;
    m_up = false;
    const Milliseconds wait = m_wait;
    // With the defaults, successive losses wait 1, 2, 4, 8, 16, 30 and 30 s.
    m_wait = std::min(m_wait * 2, m_longestWait);
    return wait;
}
