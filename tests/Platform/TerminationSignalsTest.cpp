#include "Platform/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

// SIGTERM and SIGINT become a byte on the pipe instead of ending the
// process; once the object goes, the earlier handling is back.
TEST(TerminationSignals, TerminateAndInterruptArriveOnThePipe)
{
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        Platform::TerminationSignals signals;
        ASSERT_TRUE(signals.isActive());
        EXPECT_EQ(signals.take(), 0);
        for (const int signal : {SIGTERM, SIGINT}) {
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_EQ(signals.take(), signal);
            EXPECT_EQ(signals.take(), 0) << "each signal is taken once";
        }
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// Once a quit has begun the signals are held: neither one ends the process,
// while the object lives nor after it has gone, however many come (the
// pipe nobody reads any more fills up and refuses the rest without
// blocking the handler).
TEST(TerminationSignalsDeathTest, HeldSignalsNeverEndTheProcess)
{
    EXPECT_EXIT(
        {
            {
                Platform::TerminationSignals signals;
                signals.holdUntilExit();
                ::raise(SIGTERM);
            }
            for (int i = 0; i < 70000; ++i)
                ::raise(i % 2 == 0 ? SIGTERM : SIGINT);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
