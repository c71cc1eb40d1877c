#pragma once

#include "tools/devsim/HttpResponder.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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
    StatusBreakingResponder(std::unique_ptr<devsim::HttpResponder> healthy, std::vector<Answer> badShapes);

    Answer answer(const std::string& method, const std::string& target, const std::string& body) override;

    // From now on one status answer in every `period` is bad (1: all of
    // them; 0: none).
    void breakEvery(int period);
    bool waitForStatusAnswers(int count);
    // Until some request had `count` bad answers.
    bool waitForBadAnswersOfOneRequest(int count);
    int statusAnswers() const;
    int badAnswersInAll() const;
    // The most bad answers any one request had.
    int mostBadAnswersOfOneRequest() const;
    // The longest run of bad answers in a row one request had.
    int longestBadRun() const;
    // The fewest bad answers a request that had any had.
    int fewestBadAnswersOfOneRequest() const;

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
