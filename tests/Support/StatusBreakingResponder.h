#pragma once

#include "tests/Support/ReceiverRecordLog.h"
#include "tools/devsim/HttpResponder.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A receiver whose answers to the requests that carry its state (a zone's
// status, the power query) stop giving it, every one or one in every few,
// while its other answers (players, lists, favourites, key presses) stay a
// healthy receiver's. The bad answers take the given shapes in turn.
// Counts the status answers, in all and the bad ones per request, and the
// longest run of bad ones in a row any request had.
class StatusBreakingResponder : public devsim::HttpResponder
{
public:
    StatusBreakingResponder(std::unique_ptr<devsim::HttpResponder> healthy, std::vector<Answer> badShapes)
        : m_healthy(std::move(healthy)), m_badShapes(std::move(badShapes))
    {
    }

    Answer answer(const std::string& method, const std::string& target, const std::string& body) override
    {
        Answer healthy = m_healthy->answer(method, target, body);
        const bool status = target.find("/getStatus") != std::string::npos
                            || body.find("<Power>GetParam</Power>") != std::string::npos;
        if (!status)
            return healthy;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_statusAnswers;
        const bool bad = m_period > 0 && ++m_sincePeriodStart % m_period == 0;
        int& run = m_runs[target];
        run = bad ? run + 1 : 0;
        m_longestRun = std::max(m_longestRun, run);
        if (bad) {
            const int ofThisRequest = ++m_badAnswers[target];
            m_mostBad = std::max(m_mostBad, ofThisRequest);
            healthy = m_badShapes[m_badInAll++ % m_badShapes.size()];
        }
        m_changed.notify_all();
        return healthy;
    }

    // From now on one status answer in every `period` is bad (1: all of
    // them; 0: none).
    void breakEvery(int period)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_period = period;
        m_sincePeriodStart = 0;
    }
    bool waitForStatusAnswers(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, ReceiverRecordLog::kPatience, [&] { return m_statusAnswers >= count; });
    }
    // Until some request had `count` bad answers.
    bool waitForBadAnswersOfOneRequest(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, ReceiverRecordLog::kPatience, [&] { return m_mostBad >= count; });
    }
    int statusAnswers() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statusAnswers;
    }
    int badAnswersInAll() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_badInAll;
    }
    // The most bad answers any one request had.
    int mostBadAnswersOfOneRequest() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mostBad;
    }
    // The longest run of bad answers in a row one request had.
    int longestBadRun() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_longestRun;
    }
    // The fewest bad answers a request that had any had.
    int fewestBadAnswersOfOneRequest() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int fewest = 0;
        for (const auto& [target, count] : m_badAnswers)
            fewest = fewest == 0 ? count : std::min(fewest, count);
        return fewest;
    }

private:
    const std::unique_ptr<devsim::HttpResponder> m_healthy;
    const std::vector<Answer> m_badShapes;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_period = 0;
    int m_sincePeriodStart = 0;
    int m_statusAnswers = 0;
    int m_badInAll = 0;
    int m_mostBad = 0;
    int m_longestRun = 0;
    std::map<std::string, int> m_badAnswers;
    std::map<std::string, int> m_runs;
};
