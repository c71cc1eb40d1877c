/*
 * Runs tables of passcode attempts against the controller's screen lock and checks the single
 * answer that each attempt gives its global observers. Each row stores a code in a project, puts
 * the controller into mode 3 and sets a clock owned by the test to the second of each attempt, so
 * the 30-second lockout costs no real waiting. A separate test makes the call in mode 1 and
 * expects no answer.
 */
#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace ControllerTest;

// One attempt: when (seconds after the first), the code entered, and whether
// it unlocks.
struct Attempt
{
    int atSecond;
    const char* entered;
    bool unlocks;
};

struct UnlockCase
{
    const char* name;
    const char* stored;
    std::vector<Attempt> attempts;
};

// GoogleTest uses this to print the row in failure messages.
std::ostream& operator<<(std::ostream& out, const UnlockCase& row)
{
    return out << row.name;
}

class UnlockTest : public testing::TestWithParam<UnlockCase>
{
};

// "0000" must differ from the stored code of any row that uses this, since every attempt is
// expected to fail.
std::vector<Attempt> wrongTimes(int count, int atSecond = 0)
{
    return std::vector<Attempt>(static_cast<std::size_t>(count), Attempt{atSecond, "0000", false});
}

std::vector<Attempt> join(std::vector<Attempt> first, const std::vector<Attempt>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST_P(UnlockTest, AnswersEveryAttemptInOperation)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    auto project = loopbackProject({});
    project->Config->Global->ScreenLock->ScreenUnlockCode = GetParam().stored;
    controller.replaceProject(std::move(project), "", 1);
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    // The lambda holds `now` by reference, so each assignment in the loop moves the guard's clock.
    controller.unlockGuard().setClock([&now] { return now; });
    GlobalRecorder global;
    controller.addGlobalObserver(&global);
    controller.setMode(3);
    int number = 0;
    for (const Attempt& attempt : GetParam().attempts) {
        ++number;
        now = start + std::chrono::seconds(attempt.atSecond);
        // Leaves only this attempt's answer in the log, without earlier ones or anything recorded
        // while the mode changed.
        global.log.clear();
        controller.unlockScreen(attempt.entered);
        EXPECT_EQ(global.log.calls(),
                  std::vector<std::string>{attempt.unlocks ? "unlockScreen" : "incorrectPassCode"})
            << "attempt " << number << " with \"" << attempt.entered << "\"";
    }
    controller.setMode(1);
    // The recorder is destroyed before the rig, so it has to be unregistered first.
    controller.removeGlobalObserver(&global);
}

// Five wrong codes at second 0 lock until second 30: the right code fails at 1 and 29 and works at
// 30, so attempts during the lockout do not extend it.
INSTANTIATE_TEST_SUITE_P(
    Table, UnlockTest,
    testing::Values(
        UnlockCase{"RightCode", "1234", {{0, "1234", true}}},
        UnlockCase{"EmptyCodeAgainstAStoredCode", "1234", {{0, "", false}}},
        UnlockCase{"EmptyCodeWithoutAStoredCode", "", {{0, "", true}}},
        UnlockCase{"AnyCodeWithoutAStoredCode", "", {{0, "1234", false}}},
        UnlockCase{"LongerCodeWithTheRightStart", "1234", {{0, "12345", false}, {0, "123", false}}},
        UnlockCase{"FourWrongThenRight", "1234", join(wrongTimes(4), {{0, "1234", true}})},
        UnlockCase{"FiveWrongRefuseTheRightCode", "1234",
                   join(wrongTimes(5), {{1, "1234", false}, {29, "1234", false}, {30, "1234", true}})},
        UnlockCase{"TheCountStartsAfreshAfterTheLockout", "1234",
                   join(join(wrongTimes(5), wrongTimes(4, 30)), {{30, "1234", true}})},
        UnlockCase{"ARightCodeResetsTheCount", "1234",
                   join(join(wrongTimes(4), {{0, "1234", true}}), join(wrongTimes(4), {{0, "1234", true}}))}),
    [](const testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST(Unlock, OutsideOperationNothingIsAnswered)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    controller.replaceProject(loopbackProject({}), "", 1);
    GlobalRecorder global;
    controller.addGlobalObserver(&global);
    controller.setMode(1);
    // Drops whatever the mode change recorded.
    global.log.clear();
    controller.unlockScreen("");
    EXPECT_TRUE(global.log.calls().empty());
    controller.removeGlobalObserver(&global);
}

} // namespace
