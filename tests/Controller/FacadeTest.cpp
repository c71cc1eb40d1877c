/*
 * Tests the facade in three steps of growing reach: its answers without a project, the screen-lock
 * requests it passes on depending on the mode, and a whole session with the demo file against a
 * simulated device. A rig builds a controller on a registry and a fake network, initializes it for
 * the kiosk application and hands it over to the facade, which the tests then use for nearly
 * everything. Observers are registered by plain pointer and have to be taken off the facade before
 * they go out of scope.
 */
#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Controller/ProjectFileSupport.h"
#include "tools/demofile/DemoProject.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

// A facade around a kiosk controller with a fake network watcher that lists
// the loopback adapter.
struct FacadeRig
{
    FacadeRig()
        : network(std::make_shared<FakeNetwork>())
    {
        ensureQtApplication();
        // Set before the controller gets its network address object, so the loopback adapter is
        // listed from the start.
        network->setAdapters({loopbackAdapter()});
        auto controller = std::make_unique<QZCController>(registry);
        controller->setNetworkAddress(std::make_unique<FakeNetworkAddress>(network));
        controller->initialize(QZCController::kKioskApplication);
        facade = std::make_unique<ControllerFacade>(std::move(controller));
    }
    // Ends the facade, and with it the controller it owns, while the registry and the network that
    // the controller was built on still exist.
    ~FacadeRig() { facade.reset(); }

    TRLN_Communications::DataManager registry;
    std::shared_ptr<FakeNetwork> network;
    std::unique_ptr<ControllerFacade> facade;
};

TEST(Facade, AnswersFixedDefaultsWithoutProject)
{
    // No project is opened in this test, so the panel and page ids below refer to nothing and the
    // calls must fall back to their defaults.
    FacadeRig rig;
    ControllerFacade& facade = *rig.facade;
    EXPECT_EQ(facade.getMonitoringServicePortNo(), 50081);
    EXPECT_EQ(facade.getScreenLockTime(), -1);
    EXPECT_EQ(facade.getScreenLockImageId(), -1);
    EXPECT_FALSE(facade.isScreenLockEnabled());
    EXPECT_EQ(facade.getPanelMonitoringServicePortNo(7), 50081);
    EXPECT_TRUE(facade.isPanelInheritSetupScreenLock(7));
    EXPECT_EQ(facade.getFallbackPageId(7), -1);
    EXPECT_EQ(facade.getPanelWidth(7), -1);
    EXPECT_EQ(facade.getPageProperties(1, 1).valueCount(PAGE_WIDGETS), 0u);
    EXPECT_TRUE(facade.isPageTitleUsed(1, "Main")) << "no controller: every title counts as taken";
    EXPECT_FALSE(facade.isPageTitleUsed(1, ""));
    // Four sevens add up to 28; writing a different value to one of them would change the sum.
    int red = 7;
    int green = 7;
    int blue = 7;
    int alpha = 7;
    facade.getScreenLockColor(red, green, blue, alpha);
    EXPECT_EQ(red + green + blue + alpha, 28) << "the outputs stay untouched";
    EXPECT_EQ(facade.getNotAvailableText(), "N/A");
    // No data is refused with -1, and the attempt does not count as a modification.
    EXPECT_EQ(facade.addImage(nullptr, 0), -1);
    EXPECT_FALSE(facade.isModified());
}

// Removes itself from the global observers when the screen locks.
class LeavingObserver : public IGlobalObserver
{
public:
    explicit LeavingObserver(ControllerFacade& facade) : m_facade(facade) {}
    void lockScreen() override
    {
        ++locks;
        // Leaves in the middle of a notification, so whoever walks the list of observers must cope
        // with an entry vanishing during the walk.
        m_facade.removeGlobalObserver(this);
    }
    int locks = 0;

private:
    ControllerFacade& m_facade;
};

TEST(Facade, ScreenLockRequestsReachObserversOnlyInOperation)
{
    FacadeRig rig;
    ControllerFacade& facade = *rig.facade;
    auto project = loopbackProject({});
    // Disabled first, so that user activity in mode 3 is expected to restart no timer; the second
    // half of the test enables it and repeats the call.
    project->Config->Global->ScreenLock->Enable = false;
    facade.controller().replaceProject(std::move(project), "", 1);
    GlobalRecorder global;
    LeavingObserver leaving(facade);
    // leaving is registered ahead of global. If observers are told in that order, the list shrinks
    // before global has had its turn, and a disturbed walk would cost it the "lockScreen" line.
    facade.addGlobalObserver(&leaving);
    facade.addGlobalObserver(&global);
    for (const int mode : {0, 1, 2}) {
        facade.setMode(mode);
        // A mode change is itself reported to global observers, so the log is cleared after
        // setMode and before the requests.
        global.log.clear();
        facade.lockScreen();
        facade.stopScreenLock();
        facade.notifyUserActivity();
        EXPECT_TRUE(global.log.calls().empty()) << "mode " << mode;
    }
    facade.setMode(3);
    global.log.clear();
    facade.lockScreen();
    facade.stopScreenLock();
    facade.notifyUserActivity();
    EXPECT_EQ(global.log.calls(), (std::vector<std::string>{"lockScreen", "stopScreenLock"}))
        << "a disabled screen lock restarts no timer; an observer leaving does not disturb the others";
    // One call in all: the requests made in modes 0, 1 and 2 did not reach this observer either.
    EXPECT_EQ(leaving.locks, 1);
    facade.setScreenLockEnabled(true);
    global.log.clear();
    facade.notifyUserActivity();
    EXPECT_EQ(global.log.calls(), std::vector<std::string>{"resetScreenLockTimer"});
    facade.setMode(1);
    // global is destroyed before the rig and must be taken off the facade first. leaving needs no
    // such call, since it removed itself.
    facade.removeGlobalObserver(&global);
}

// The demo controller file, opened through the facade as the kiosk opens
// it: every binding can be served, a value set on the demo mixer (a devsim
// device at the demo's own address) comes back from it, a preset recall
// reaches it, and a save writes the file back unchanged.
TEST(FixedPortDemo, OpensSendsEchoesAndSavesUnchanged)
{
    devsim::SimulatorOptions options;
    options.address = "127.0.0.2";
    options.productName = DemoProject::DeviceModel;
    // Started before the file is opened, so that the device is already there when the kiosk begins
    // to communicate.
    devsim::DeviceSimulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.lastError();

    TemporaryFolder folder;
    const auto path = folder.path() / "demo.kqzc";
    // The test saves to the path it opened, so it works on a copy and leaves the demo file alone.
    std::filesystem::copy_file(KIOSK_DEMO_CONTROLLER_FILE, path);
    // Read before the facade touches the copy; this is the reference for the comparison after the
    // save.
    const auto originalSections = ProjectFiles::plainSectionsOfFile(path);

    FacadeRig rig;
    ControllerFacade& facade = *rig.facade;
    facade.setDeviceSpec(loadSpec(KIOSK_BUILT_SPEC_FOLDER));
    GlobalRecorder global;
    facade.addGlobalObserver(&global);
    // Starts from mode 1, so the mode 3 expected below is the work of openProjectFile.
    facade.setMode(1);
    ASSERT_TRUE(facade.openProjectFile(DemoProject::PowerUserCode, 2, path.string())) << testing::PrintToString(global.log.calls());
    EXPECT_EQ(facade.getMode(), 3);
    EXPECT_EQ(facade.getPanelIds(), std::vector<int>{DemoProject::ControllerId});
    EXPECT_EQ(facade.getPageIds(DemoProject::ControllerId),
              (std::vector<int>{DemoProject::MixerPageId, DemoProject::MetersPageId, DemoProject::PlayerPageId,
                                DemoProject::ReceiverPageId, DemoProject::SwitcherPageId,
                                DemoProject::ConferencePageId, DemoProject::WirelessPageId}));
    EXPECT_EQ(facade.getCurrentPanelAndPage(), std::make_pair(DemoProject::ControllerId, DemoProject::MixerPageId));

    // Every binding of the file is there and can be served by this computer.
    const auto demo = DemoProject::build();
    // The expected bindings come from a freshly built demo project and not from the opened file,
    // so a file that no longer matches the builder fails here.
    const auto expected = ProjectFiles::bindingsOf(*demo);
    ASSERT_EQ(ProjectFiles::bindingsOf(*facade.controller().getProjectConfig()), expected);
    // Two empty lists would compare equal and the loop below would then check nothing.
    ASSERT_FALSE(expected.empty());
    for (const ProjectFiles::Binding& binding : expected) {
        const std::string model = facade.getDeviceModelText(binding.deviceId);
        EXPECT_EQ(model, demo->Devices->findDeviceInfo(binding.deviceId)->ModelName) << binding;
        EXPECT_FALSE(facade.getBehavior(model, binding.parameterId).empty()) << binding;
    }

    ParamRecorder level;
    facade.registerParameter(DemoProject::DeviceId, DemoProject::ChannelLevelAddress, "Level", &level);
    // As a widget does: the device may have connected before the binding
    // was made, and only a connect after it would tell it so.
    facade.getDeviceState(DemoProject::DeviceId);
    ASSERT_TRUE(level.log.waitFor("online")) << testing::PrintToString(level.log.calls());
    // One send each: a request to a connected device is never dropped.
    facade.setParameterValue(-1000, "Parameter", DemoProject::DeviceId, DemoProject::ChannelLevelAddress);
    // This waits for the value on its way back to the parameter observer, the next line for the
    // command reaching the simulator. Together they cover both directions.
    EXPECT_TRUE(level.log.waitFor("raw 3 -1000 ")) << testing::PrintToString(level.log.calls());
    EXPECT_TRUE(simulator.waitForLine(std::string("set ") + DemoProject::ChannelLevelAddress + " -1000", 5s));
    // The preset travels as text: "3" must arrive at the device as "ssrecall 3".
    facade.recall("3", "Recall", DemoProject::DeviceId, "");
    EXPECT_TRUE(simulator.waitForLine("ssrecall 3", 5s));

    ASSERT_TRUE(facade.saveProject(DemoProject::ControllerId, path.string()));
    // Compares the sections read from the two states of the file, not its raw bytes.
    EXPECT_EQ(ProjectFiles::plainSectionsOfFile(path), originalSections);

    // level and global are destroyed before the rig, so both registrations have to end here.
    facade.unregisterParameter(DemoProject::DeviceId, DemoProject::ChannelLevelAddress, "Level", &level);
    facade.setMode(1);
    facade.removeGlobalObserver(&global);
}

} // namespace
