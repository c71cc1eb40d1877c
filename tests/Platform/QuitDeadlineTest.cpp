#include "Platform/QuitDeadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

// A quit that hangs ends at its deadline, with the code and the notice of
// the one countdown the process has: a later arm changes neither.
TEST(QuitDeadlineDeathTest, EndsAHangingQuitWithTheFirstCountdownsCode)
{
    EXPECT_EXIT(
        {
            if (!Platform::QuitDeadline::arm(10ms, 3) || !Platform::QuitDeadline::arm(0ms, 4))
                std::_Exit(5);
            // The teardown that hangs; long past the deadline it would end
            // the process by itself, which the deadline must do first.
            std::this_thread::sleep_for(60s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "the quit did not end in time");
}
