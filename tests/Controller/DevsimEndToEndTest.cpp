/*
 * Follows parameter values from a simulated device over a loopback connection to the observers
 * registered with the controller. Two observers share one address, one taking device values and
 * one taking list positions, so a single notification shows both forms. Reports arrive
 * asynchronously, so the test waits for log entries before it reads the status list. Stopping the
 * simulator then exercises the path of a loss, from the discovery observer back into the
 * controller.
 */
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/DeviceSimulator.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

const char* const kAddress = "DZM:InCh/Fader/Level 0 0";
const char* const kLevelKey = R"(internal,"InCh.Level",0,-1)";

// A simulated mixer on its own loopback address, bound to the project as a
// manual-IP device: its values reach the registered parameter observers,
// list positions converted through the demo specification, and its loss
// shows in the device-status list.
TEST(DevsimEndToEnd, DeviceValuesReachParameterObserversAndLossShowsOffline)
{
    const std::string address = randomLoopbackAddress();
    const std::uint32_t deviceId = hostOrderAddress(address);
    devsim::SimulatorOptions options;
    options.address = address;
    options.productName = "DZM-16";
    auto simulator = std::make_unique<devsim::DeviceSimulator>(options);
    ASSERT_TRUE(simulator->start()) << simulator->lastError();

    Rig rig;
    QZCController& controller = *rig.controller;
    controller.setDeviceSpec(loadSpec());
    controller.replaceProject(loopbackProject({{deviceId, "DZM-16"}}), "/tmp/demo.kqzc", 1);
    // The last argument selects list positions instead of device values: a level of -1000 reaches
    // this recorder as -1000 and the next one as step 7.
    ParamRecorder raw("DZM-16", kLevelKey, false);
    ParamRecorder steps("DZM-16", kLevelKey, true);
    controller.registerParameter(deviceId, kAddress, "Level", &raw);
    controller.registerParameter(deviceId, kAddress, "Level", &steps);
    DiscoveryRecorder discovery;
    // The loss report is passed back to the controller here, and the removal that the test waits
    // for near its end follows from this call.
    discovery.onLost = [&](std::uint32_t id) { controller.removeLostDevice(id); };
    controller.addDiscoveryObserver(&discovery);

    controller.setMode(3);
    controller.startCommunication();
    ASSERT_TRUE(controller.isCommunicating());
    ASSERT_TRUE(discovery.log.waitFor("found " + std::to_string(deviceId) + " DZM-16"));
    // The connect asks for the value of every registered address.
    ASSERT_TRUE(simulator->waitForLine(std::string("get ") + kAddress, 10s));
    ASSERT_TRUE(steps.log.waitFor("step 9")) << "the device's initial 0 is position 9 of the fader table";
    EXPECT_TRUE(raw.log.waitFor("raw 3 0 "));
    EXPECT_TRUE(raw.log.waitFor("raw 2 0 0")) << "the text reply";
    EXPECT_TRUE(steps.log.waitFor("raw 2 0 0")) << "text replies reach view-step observers as they are";
    EXPECT_EQ(raw.log.count("online"), 1u);

    simulator->notify(std::string("NOTIFY set ") + kAddress + " -1000");
    EXPECT_TRUE(steps.log.waitFor("step 7"));
    EXPECT_TRUE(raw.log.waitFor("raw 3 -1000 "));

    DictionaryTypeList status;
    controller.getDeviceStatusList(status);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(boost::any_cast<int>(status[0].get(DEVICE_STATE)), 3);

    simulator->stop();
    ASSERT_TRUE(raw.log.waitFor("offline"));
    // The offline report alone does not show that the entry is gone, so the list is read only once
    // no connected entry is left. The project device is then still listed, with state 2.
    ASSERT_TRUE(waitUntil([&] { return controller.deviceStatusEntries().empty(); }));
    // Emptied first so that status[0] cannot be the entry read while the device was connected.
    status.clear();
    controller.getDeviceStatusList(status);
    EXPECT_EQ(boost::any_cast<int>(status[0].get(DEVICE_STATE)), 2);

    // The recorders are destroyed before the rig, being declared after it, so they are taken off
    // the controller while both sides still exist.
    controller.setMode(1);
    controller.removeDiscoveryObserver(&discovery);
    controller.unregisterParameter(deviceId, kAddress, "Level", &raw);
    controller.unregisterParameter(deviceId, kAddress, "Level", &steps);
}

} // namespace
