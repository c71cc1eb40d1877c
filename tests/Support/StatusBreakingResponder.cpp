/*
 * Asks the healthy responder first, then decides under the mutex whether a bad shape replaces its
 * answer. Requests that carry no state return before the lock and touch no counter. The waits and
 * getters read the counters that answer() keeps, under the same mutex.
 */
#include "tests/Support/StatusBreakingResponder.h"

#include "tests/Support/ReceiverRecordLog.h"

#include <algorithm>
#include <utility>

StatusBreakingResponder::StatusBreakingResponder(std::unique_ptr<devsim::HttpResponder> healthy,
                                                 std::vector<Answer> badShapes)
    : m_healthy(std::move(healthy)), m_badShapes(std::move(badShapes))
{
}

StatusBreakingResponder::Answer StatusBreakingResponder::answer(const std::string& method, const std::string& target,
                                                                const std::string& body)
{
    Answer healthy = m_healthy->answer(method, target, body);
    const bool status = target.find("/getStatus") != std::string::npos
                        || body.find("<Power>GetParam</Power>") != std::string::npos;
    if (!status)
        return healthy;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_statusAnswers;
    // With a period of 3, the 3rd, 6th and 9th status answers since breakEvery() are bad, counted
    // over all targets together. A period of 0 stops at the first test, so there is no division by
    // zero.
    const bool bad = m_period > 0 && ++m_sincePeriodStart % m_period == 0;
    int& run = m_runs[target];
    // Bad, bad, good for one target gives runs of 1, 2, 0, while the longest stays 2.
    run = bad ? run + 1 : 0;
    m_longestRun = std::max(m_longestRun, run);
    if (bad) {
        const int ofThisRequest = ++m_badAnswers[target];
        m_mostBad = std::max(m_mostBad, ofThisRequest);
        // One counter serves all targets, so two shapes alternate across them; the list must not
        // be empty here.
        healthy = m_badShapes[m_badInAll++ % m_badShapes.size()];
    }
    m_changed.notify_all();
    return healthy;
}

void StatusBreakingResponder::breakEvery(int period)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_period = period;
    // Restarts only the spacing; totals and runs carry on.
    m_sincePeriodStart = 0;
}

bool StatusBreakingResponder::waitForStatusAnswers(int count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, ReceiverRecordLog::kPatience, [&] { return m_statusAnswers >= count; });
}

bool StatusBreakingResponder::waitForBadAnswersOfOneRequest(int count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, ReceiverRecordLog::kPatience, [&] { return m_mostBad >= count; });
}

int StatusBreakingResponder::statusAnswers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statusAnswers;
}

int StatusBreakingResponder::badAnswersInAll() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_badInAll;
}

int StatusBreakingResponder::mostBadAnswersOfOneRequest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mostBad;
}

int StatusBreakingResponder::longestBadRun() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_longestRun;
}

int StatusBreakingResponder::fewestBadAnswersOfOneRequest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // 0 means "none yet": a target enters the map with its first bad answer, so real counts start
    // at 1. Counts of 3, 1, 2 give 1.
    int fewest = 0;
    for (const auto& [target, count] : m_badAnswers)
        fewest = fewest == 0 ? count : std::min(fewest, count);
    return fewest;
}
