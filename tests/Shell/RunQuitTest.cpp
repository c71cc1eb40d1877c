// The quit of the program's run: a signal that asks the program to end
// begins it, and so does the window's closing; either road sets the
// teardown's bound once, 20 seconds with exit code 1 past them, seen here as
// the run sets it instead of waited out. Once the quit has begun with its
// bound, no further signal ends the process or begins the quit again;
// without a bound (no thread for it), a further signal ends the process.
#include "Platform/TerminationSignals.h"
#include "View/Shell/RunQuit.h"

#include <gtest/gtest.h>

#include <QTest>

#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The bound set: its length in milliseconds and the exit code past it.
using Arming = std::pair<long long, int>;

// A run's quit over the process's signals whose deadline is recorded
// instead of counted down; the deadline answers whether it could be had.
struct RecordedQuit
{
    explicit RecordedQuit(bool boundHad)
        : quit(signals, [this, boundHad](std::chrono::steady_clock::duration limit, int exitCode) {
            armings.emplace_back(std::chrono::duration_cast<std::chrono::milliseconds>(limit).count(), exitCode);
            return boundHad;
        })
    {
    }

    std::vector<Arming> armings;
    Platform::TerminationSignals signals;
    RunQuit quit;
};

// Whether a signal's byte still waits on the pipe.
bool pending(const Platform::TerminationSignals& signals)
{
    pollfd read{signals.readHandle(), POLLIN, 0};
    return ::poll(&read, 1, 0) == 1;
}

// Raises the signal and lets the event loop take it.
bool raisedAndTaken(const Platform::TerminationSignals& signals, int signal)
{
    return ::raise(signal) == 0 && QTest::qWaitFor([&signals] { return !pending(signals); }, 10000);
}

} // namespace

TEST(RunQuit, EitherRoadSetsTheTwentySecondBoundOnce)
{
    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "a hang-up" : "the window closing");
        // The bound cannot be had here: the signals are not held, and the
        // test process keeps its own handling of them.
        RecordedQuit run(false);
        ASSERT_TRUE(run.signals.isActive());
        if (bySignal)
            ASSERT_TRUE(raisedAndTaken(run.signals, SIGHUP));
        else
            run.quit.begin();
        EXPECT_EQ(run.quit.signalled(), bySignal);
        // The window closes after a signal's quit too.
        run.quit.begin();
        EXPECT_EQ(run.armings, (std::vector<Arming>{{20000, 1}})) << "20 s, then exit code 1";
    }
}

// The child starts afresh (this program again, only this test) instead of
// forking a process that runs Qt's threads.
TEST(RunQuitDeathTest, FurtherSignalsNeitherEndTheBoundedQuitNorBeginItAgain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RecordedQuit run(true);
            bool taken = raisedAndTaken(run.signals, SIGHUP);
            for (const int signal : Platform::TerminationSignals::quitting())
                taken = raisedAndTaken(run.signals, signal) && taken;
            run.quit.begin();
            std::fprintf(stderr, "taken %d, signalled %d, armed %zu\n", taken, run.quit.signalled(),
                         run.armings.size());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "taken 1, signalled 1, armed 1");
}

TEST(RunQuitDeathTest, WithoutABoundAFurtherSignalEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RecordedQuit run(false);
            if (!raisedAndTaken(run.signals, SIGHUP) || !run.quit.signalled())
                std::_Exit(3);
            ::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}
