// The clock that paces the keep-alives of every link on one thread, driven
// here by runDue with times of the test's own (no thread of the clock).
#include "Controller/Communications/Transport/KeepAliveClock.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::KeepAliveClock;
using Time = KeepAliveClock::Clock::time_point;

constexpr auto kPeriod = 8000ms;

class KeepAliveClockTest : public ::testing::Test
{
protected:
    // An entry whose beats are written down under its name; `done` answers
    // each beat.
    KeepAliveClock::Id add(const std::string& name, bool suspended = false)
    {
        return clock.add(kPeriod, [this, name] {
            beats.push_back(name);
            return done[name];
        }, suspended).value();
    }
    // The names of the beats one round at `at` runs, and when the next is due.
    std::vector<std::string> runAt(Time at)
    {
        beats.clear();
        next = clock.runDue(at);
        return beats;
    }

    const Time start = KeepAliveClock::Clock::now();
    Time now = start;
    KeepAliveClock clock{[this] { return now; }, false};
    std::vector<std::string> beats;
    std::map<std::string, bool> done{{"a", true}, {"b", true}, {"c", true}};
    std::optional<Time> next;
};

using Names = std::vector<std::string>;

TEST_F(KeepAliveClockTest, BeatsDueCloseTogetherRunInOneRoundAndAreNextDueTogether)
{
    add("a");
    now = start + KeepAliveClock::kGather / 2;
    add("b");
    const Time later = start + KeepAliveClock::kGather + 10ms;
    now = later;
    add("c");
    EXPECT_EQ(runAt(start), (Names{"a", "b"})); // b is due within the gathering span
    EXPECT_EQ(next, later);
    EXPECT_EQ(runAt(later), (Names{"c"}));
    // b, sent early, is due with a, a period after a was due: the earliest
    // round that gathers a takes b too.
    EXPECT_EQ(next, start + kPeriod);
    EXPECT_EQ(runAt(start + kPeriod - KeepAliveClock::kGather), (Names{"a", "b"}));
    EXPECT_EQ(next, later + kPeriod);
}

TEST_F(KeepAliveClockTest, ABeatThatFellBehindIsDueAPeriodAfterItRan)
{
    add("a");
    runAt(start);
    const Time late = start + 3 * kPeriod + 5ms;
    EXPECT_EQ(runAt(late), (Names{"a"})); // once, not once per missed period
    EXPECT_EQ(next, late + kPeriod);
}

TEST_F(KeepAliveClockTest, ABeatThatCouldNotBeDoneRunsAgainAfterTheRetry)
{
    done["a"] = false;
    add("a");
    add("b");
    EXPECT_EQ(runAt(start), (Names{"a", "b"}));
    EXPECT_EQ(next, start + KeepAliveClock::kRetry);
    done["a"] = true;
    EXPECT_EQ(runAt(*next), (Names{"a"}));
    EXPECT_EQ(next, start + kPeriod); // b's turn; a counts its period from its retry
    EXPECT_EQ(runAt(*next), (Names{"a", "b"})); // and is gathered with b
    EXPECT_EQ(next, start + 2 * kPeriod);
}

TEST_F(KeepAliveClockTest, SuspendedAndStoppedEntriesHaveNoBeatsAndResumingBeatsAtOnce)
{
    const KeepAliveClock::Id a = add("a", true);
    const KeepAliveClock::Id b = add("b");
    const KeepAliveClock::Id c = add("c");
    clock.stop(c);
    EXPECT_EQ(runAt(start), (Names{"b"}));
    clock.setSuspended(b, true);
    EXPECT_EQ(runAt(start + kPeriod), Names{});
    EXPECT_EQ(next, std::nullopt);
    now = start + kPeriod + 3s;
    clock.setSuspended(a, false);
    EXPECT_EQ(runAt(now), (Names{"a"})); // due at once, not a period on
    clock.remove(a);
    EXPECT_EQ(runAt(now + kPeriod), Names{});
}

TEST_F(KeepAliveClockTest, ABeatMayStopItsOwnEntryAndTheRoundGoesOn)
{
    KeepAliveClock::Id a = 0;
    a = clock.add(kPeriod, [&] {
        beats.push_back("a");
        clock.stop(a);
        return true;
    }, false).value();
    add("b");
    EXPECT_EQ(runAt(start), (Names{"a", "b"}));
    EXPECT_EQ(runAt(start + kPeriod), (Names{"b"}));
}

} // namespace
