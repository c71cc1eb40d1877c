/*
 * Drives a ParameterRegistry directly, with no controller or network, and checks which observers
 * it calls, with what and how often. Recorders register under a device, an address and a behavior,
 * the test then reports values or device states to the registry, and the recorders' logs are
 * compared as text. Most comparisons take the whole log, so an extra, missing or reordered call
 * fails the test. The parameterized cases at the end also pass a device specification, from which
 * raw values become list positions.
 */
#include "Controller/ParameterRegistry.h"
#include "DeviceSpec/SubController.h"
#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

// Serves only as a lookup key, since nothing connects to it; kDevice + 1 stands for a second
// device wherever a test checks that devices are kept apart.
const std::uint32_t kDevice = 0x7F000002u;
const char* const kLevelAddress = "DZM:InCh/Fader/Level 0 0";
const char* const kLevelKey = R"(internal,"InCh.Level",0,-1)";

TEST(ParameterRegistry, SharedRegistrationsEachGetValuesUntilTheLastOneLeaves)
{
    ParameterRegistry registry;
    ParamRecorder first;
    ParamRecorder second;
    registry.registerParameter(kDevice, kLevelAddress, "Level", &first);
    // Same device, address, behavior and observer as the call before, so three calls leave two
    // registrations and the 500 below reaches this observer once, not twice.
    registry.registerParameter(kDevice, kLevelAddress, "Level", &first);
    registry.registerParameter(kDevice, kLevelAddress, "Level", &second);
    EXPECT_EQ(registry.registrationCount(), 2u) << "the same four values are filed once";

    registry.notifyValue(3, 500, "5.0", kDevice, kLevelAddress, nullptr);
    registry.unregisterParameter(kDevice, kLevelAddress, "Level", &first);
    // Removing a registration that is already gone must change nothing: the other observer shares
    // device, address and behavior, and it still has to receive the 600.
    registry.unregisterParameter(kDevice, kLevelAddress, "Level", &first);
    registry.notifyValue(0, 600, "", kDevice, kLevelAddress, nullptr);
    EXPECT_EQ(first.log.calls(), std::vector<std::string>{"raw 3 500 5.0"});
    EXPECT_EQ(second.log.calls(), (std::vector<std::string>{"raw 3 500 5.0", "raw 0 600 "}));

    registry.unregisterParameter(kDevice, kLevelAddress, "Level", &second);
    EXPECT_EQ(registry.registrationCount(), 0u);
    EXPECT_TRUE(registry.addressesToRefresh(kDevice).empty()) << "the emptied device entry is gone";
    registry.notifyValue(0, 700, "", kDevice, kLevelAddress, nullptr);
    EXPECT_EQ(second.log.calls().size(), 2u);
}

TEST(ParameterRegistry, RefreshSkipsAddressesWithDirectPlayOrRecallRegistrations)
{
    ParameterRegistry registry;
    ParamRecorder observer;
    registry.registerParameter(kDevice, "A 0 0", "Level", &observer);
    registry.registerParameter(kDevice, "B 0 0", "Level", &observer);
    // One Direct Play registration is enough to keep the whole address out of the refresh, even
    // though the same address also has a Level registration. That leaves "A 0 0" as the only
    // result for this device.
    registry.registerParameter(kDevice, "B 0 0", "Direct Play", &observer);
    registry.registerParameter(kDevice, "@PRESET:1", "Recall", &observer);
    registry.registerParameter(kDevice + 1, "C 0 0", "Level", &observer);
    EXPECT_EQ(registry.addressesToRefresh(kDevice), std::vector<std::string>{"A 0 0"});
}

TEST(ParameterRegistry, DeviceStatesReachEveryObserverOfTheDevice)
{
    ParameterRegistry registry;
    ParamRecorder level;
    ParamRecorder other;
    ParamRecorder elsewhere;
    registry.registerParameter(kDevice, "A 0 0", "Level", &level);
    registry.registerParameter(kDevice, "B 0 0", "OnOff", &other);
    // Registered under the same address text as the first observer but on another device, so its
    // empty log shows that states are routed by device.
    registry.registerParameter(kDevice + 1, "A 0 0", "Level", &elsewhere);
    for (int state : {ParameterRegistry::Online, ParameterRegistry::Emergency, ParameterRegistry::EmergencyCleared,
                      ParameterRegistry::Offline})
        registry.notifyDeviceState(kDevice, state);
    const std::vector<std::string> expected{"online", "emergency", "emergencyCleared", "offline"};
    EXPECT_EQ(level.log.calls(), expected);
    EXPECT_EQ(other.log.calls(), expected);
    EXPECT_TRUE(elsewhere.log.calls().empty());
}

// An address the device has no value for is told offline at once and
// with every state of its device, other addresses and devices keep theirs,
// until the device is forgotten at its next connection.
TEST(ParameterRegistry, AnAddressWithoutAValueShowsOfflineUntilTheDeviceConnectsAgain)
{
    ParameterRegistry registry;
    ParamRecorder lacking;
    ParamRecorder kept;
    ParamRecorder elsewhere;
    registry.registerParameter(kDevice, "A 0 0", "Level", &lacking);
    registry.registerParameter(kDevice, "B 0 0", "OnOff", &kept);
    registry.registerParameter(kDevice + 1, "A 0 0", "Level", &elsewhere);
    registry.markUnavailable(kDevice, "A 0 0");
    ParamRecorder later; // a page built afterwards
    // The mark belongs to the address, not to the registrations present when it was set, so a
    // later observer with a different behavior is told offline too.
    registry.registerParameter(kDevice, "A 0 0", "Recall", &later);
    for (int state : {ParameterRegistry::Online, ParameterRegistry::Emergency, ParameterRegistry::EmergencyCleared}) {
        registry.notifyDeviceState(kDevice, state);
        registry.notifyDeviceState(kDevice + 1, state);
    }
    // One call comes from the marking itself and three from the states, which makes four; the
    // observer registered after the marking has only the three.
    EXPECT_EQ(lacking.log.calls(), (std::vector<std::string>{"offline", "offline", "offline", "offline"}));
    EXPECT_EQ(later.log.calls(), (std::vector<std::string>{"offline", "offline", "offline"}));
    EXPECT_EQ(kept.log.calls(), (std::vector<std::string>{"online", "emergency", "emergencyCleared"}));
    EXPECT_EQ(elsewhere.log.calls(), kept.log.calls());

    // Has to come before the next Online, which would otherwise still reach both observers of this
    // address as offline.
    registry.forgetUnavailable(kDevice);
    registry.notifyDeviceState(kDevice, ParameterRegistry::Online);
    EXPECT_EQ(lacking.log.calls().back(), "online");
    EXPECT_EQ(later.log.calls().back(), "online");
}

struct StepCase
{
    int eventCode;
    std::int32_t value;
    const char* viewStepCall; // what a view-step observer gets
};

// Names the case in test output by its content (the default printer would
// show the struct's raw bytes, padding included, which differ between runs).
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << "code " << c.eventCode << " value " << c.value;
}

// Loads the specification once for all cases of the suite and shares it read-only. The pointer is
// valid only between suite set-up and tear-down.
class ViewStepTest : public ::testing::TestWithParam<StepCase>
{
protected:
    static void SetUpTestSuite() { s_spec = new std::shared_ptr<const Device::CExtract>(loadSpec()); }
    static void TearDownTestSuite()
    {
        delete s_spec;
        s_spec = nullptr;
    }
    static std::shared_ptr<const Device::CExtract>* s_spec;
};

std::shared_ptr<const Device::CExtract>* ViewStepTest::s_spec = nullptr;

// A view-step observer gets list positions, a raw observer the raw value
// and text; text replies (code 2) reach both as raw values.
TEST_P(ViewStepTest, ObserversGetPositionsOrRawValues)
{
    const StepCase& c = GetParam();
    const SubController spec(**s_spec);
    ParameterRegistry registry;
    // The last argument is what sets the two recorders apart: with true it takes list positions,
    // with false raw values. Both sit on the same registration key, so a single notification has
    // to be delivered in two forms.
    ParamRecorder steps("DZM-16", kLevelKey, true);
    ParamRecorder raw("DZM-16", kLevelKey, false);
    registry.registerParameter(kDevice, kLevelAddress, "Level", &steps);
    registry.registerParameter(kDevice, kLevelAddress, "Level", &raw);
    registry.notifyValue(c.eventCode, c.value, "text", kDevice, kLevelAddress, &spec);
    EXPECT_EQ(steps.log.calls(), std::vector<std::string>{c.viewStepCall});
    EXPECT_EQ(raw.log.calls(), std::vector<std::string>{"raw " + std::to_string(c.eventCode) + " "
                                                        + std::to_string(c.value) + " text"});
}

// The value -1000 appears twice to show that the code decides: code 0 gives position 7, code 2
// passes it on raw. With code 0, 123 gives -1 rather than a nearby position. The positions depend
// on the loaded specification, so a change to its level list can shift them.
INSTANTIATE_TEST_SUITE_P(EventCodes, ViewStepTest,
                         ::testing::Values(StepCase{0, -1000, "step 7"}, StepCase{1, 0, "step 9"},
                                           StepCase{3, -32768, "step 0"}, StepCase{3, 1000, "step 11"},
                                           StepCase{2, -1000, "raw 2 -1000 text"},
                                           StepCase{0, 123, "step -1"}));

} // namespace
