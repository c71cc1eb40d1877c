/*
 * Checks what a change of mode does to communication, to the network watcher and to the observers.
 * A table-driven test puts a controller into a starting mode, brings communication to the state
 * its row asks for, changes the mode and compares the result with the row. Two further tests
 * follow the modified flag through closing a project and look at a controller nobody has used yet.
 * Each run builds its own rig, so no state passes from one row to the next.
 */
#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

// The fields up to "to" describe the situation, the rest the outcome. Rows are filled in by
// position, so a field added or moved here has to be added or moved in each row of the table as
// well.
struct ModeCase
{
    const char* name;
    const char* application;
    int from;
    bool communicatingBefore;
    // With this set, a change to mode 1 only asks for the window to be closed: communication and
    // the watcher go on, and no mode change is reported.
    bool exitAfterClose;
    int to;
    // Expected afterwards.
    bool communicating;
    bool watching;
    bool modeChanged;
    bool exitRequested;
};

const char* const kKiosk = QZCController::kKioskApplication;
const char* const kEditor = QZCController::kEditorApplication;

class ModeStateMachineTest : public ::testing::TestWithParam<ModeCase>
{
};

// The starting mode matters as much as the target: for the editor, 1 to 2 starts communication,
// while 3 to 2 leaves it off.
TEST_P(ModeStateMachineTest, ChangeStartsAndStopsWhatTheTableSays)
{
    const ModeCase& c = GetParam();
    Rig rig(c.application);
    QZCController& controller = *rig.controller;
    controller.replaceProject(loopbackProject({}), "/tmp/project.kqzc", 1);
    controller.setMode(c.from);
    // Entering the starting mode can already start communication, as mode 2 does in the editor, so
    // it is started by hand only where it is still missing.
    if (c.communicatingBefore && !controller.isCommunicating())
        controller.startCommunication();
    // A row whose starting situation was not reached stops here, since its outcome would say
    // nothing about the change.
    ASSERT_EQ(controller.isCommunicating(), c.communicatingBefore);

    GlobalRecorder observer;
    // Added after the starting mode is set, so that only the change under test is counted.
    controller.addGlobalObserver(&observer);
    controller.setExitAfterClose(c.exitAfterClose);
    controller.setMode(c.to);

    // Holds for each row, also for the one that only requests the exit and reports no mode change.
    EXPECT_EQ(controller.getMode(), c.to);
    EXPECT_EQ(controller.isCommunicating(), c.communicating);
    EXPECT_EQ(rig.network->isWatching(), c.watching);
    EXPECT_EQ(observer.log.count("modeChanged " + std::to_string(c.to)), c.modeChanged ? 1u : 0u);
    EXPECT_EQ(observer.log.count("closeWindow"), c.exitRequested ? 1u : 0u);
    // The total rules out any other notification: a plain change leaves one line, an exit request
    // one, and setting the same mode again none.
    EXPECT_EQ(observer.log.calls().size(), (c.modeChanged ? 1u : 0u) + (c.exitRequested ? 1u : 0u));
    controller.removeGlobalObserver(&observer);
}

// name, role, from, communicating before, exit after close, to -> communicating, watching, modeChanged, exit
INSTANTIATE_TEST_SUITE_P(
    Transitions, ModeStateMachineTest,
    ::testing::Values(ModeCase{"ClosedToEditStartsBoth", kEditor, 1, false, false, 2, true, true, true, false},
                      ModeCase{"InitialToEditStartsBoth", kEditor, 0, false, false, 2, true, true, true, false},
                      ModeCase{"ClosedToWindowStartsTheWatcherOnly", kKiosk, 1, false, false, 3, false, true, true, false},
                      ModeCase{"ClosedToFullScreen", kKiosk, 1, false, false, 4, false, true, true, false},
                      ModeCase{"WindowToFullScreenKeepsCommunication", kKiosk, 3, true, false, 4, true, true, true, false},
                      ModeCase{"FullScreenToWindowKeepsCommunication", kKiosk, 4, true, false, 3, true, true, true, false},
                      ModeCase{"WindowToClosedStopsBoth", kKiosk, 3, true, false, 1, false, false, true, false},
                      ModeCase{"EditToClosedStopsBoth", kEditor, 2, true, false, 1, false, false, true, false},
                      ModeCase{"SameModeChangesNothing", kKiosk, 3, true, false, 3, true, true, false, false},
                      ModeCase{"ClosedWithExitAfterCloseOnlyRequestsTheExit", kKiosk, 3, true, true, 1, true, true,
                               false, true},
                      ModeCase{"WindowToEditStartsNoCommunication", kEditor, 3, false, false, 2, false, true, true,
                               false},
                      ModeCase{"WindowToInitialKeepsTheWatcher", kKiosk, 3, false, false, 0, false, true, true,
                               false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Unsaved changes survive the change to "no file open": only closing the
// project (after the user interface has asked) or a save discards them.
TEST(ModeAndProject, ModifiedFlagSurvivesTheChangeToNoFileUntilTheProjectIsClosed)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    controller.replaceProject(loopbackProject({}), "/tmp/a.kqzc", 1);
    controller.setMode(3);
    // Any edit would do; this one serves to set the modified flag.
    controller.addNetworkIPAddress("192.168.0.2");
    ASSERT_TRUE(controller.isModified());

    // The refused call must leave the project in place, because the steps below still need it and
    // its flag.
    EXPECT_FALSE(controller.closeProject()) << "mode 3 keeps the project";
    controller.setMode(1);
    EXPECT_TRUE(controller.isModified()) << "whoever closes can still ask whether to save";
    // Accepted now that the mode is 1. It drops the project and the flag together, so a second
    // call finds nothing and returns false.
    EXPECT_TRUE(controller.closeProject());
    EXPECT_FALSE(controller.hasProject());
    EXPECT_FALSE(controller.isModified());
    EXPECT_FALSE(controller.closeProject()) << "nothing left to close";
}

TEST(ModeAndProject, NewControllerStartsEmpty)
{
    Rig rig;
    // Mode 0 is the state before any change, distinct from mode 1, which a controller enters when
    // its file is closed.
    EXPECT_EQ(rig.controller->getMode(), 0);
    EXPECT_FALSE(rig.controller->hasProject());
    EXPECT_EQ(rig.controller->getProjectPath(), "");
    EXPECT_EQ(rig.controller->getOpenType(), 0);
    EXPECT_FALSE(rig.controller->isCommunicating());
}

} // namespace
