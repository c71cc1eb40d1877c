#include "Platform/QuitDeadline.h"

#include "Platform/ThreadLauncher.h"
#include "tests/Support/ThreadStackRecording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

// The countdown's thread runs on the launcher's small stack.
TEST(QuitDeadlineDeathTest, TheCountdownRunsOnTheLaunchersStack)
{
    EXPECT_EXIT(
        {
            ThreadStackRecording recording;
            if (!Platform::QuitDeadline::arm(1h, 3))
                std::_Exit(5);
            const std::vector<std::size_t> stacks = recording.waitFor(1, 10s);
            std::fprintf(stderr, "stack %zu\n", stacks.empty() ? std::size_t(0) : stacks.front());
            std::_Exit(stacks == std::vector<std::size_t>{ThreadStackRecording::grantedFor(Platform::ThreadLauncher::kStackBytes)} ? 0 : 6);
        },
        ::testing::ExitedWithCode(0),
        "stack " + std::to_string(ThreadStackRecording::grantedFor(Platform::ThreadLauncher::kStackBytes)));
}
