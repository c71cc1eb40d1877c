/*
 * Runs the control, design and base device managers against simulated devices on loopback
 * addresses. A typical test registers device ids in the shared registry, builds a manager on it,
 * reports or detects a device, and waits on a recording delegate for the event the manager passes
 * on. A thin subclass of each manager counts suspend and resume calls and looks into the device
 * lists, so the probing policy is checked along with the traffic. Registry and delegate belong to
 * the fixture and must outlive every manager. The last suites make a thread start fail at a chosen
 * point and check that the next attempt recovers.
 */
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Manager/DeviceManager.h"
#include "Controller/Communications/Manager/DeviceManagerForControl.h"
#include "Controller/Communications/Manager/DeviceManagerForDesign.h"
#include "Controller/Communications/Manager/IDeviceManagerDelegate.h"
#include "Controller/Communications/Discovery/ModelData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Platform/IPv4Address.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ThreadStartFailures.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Platform::IPv4Address;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::DataManager;
using TRLN_Communications::DeviceData;
using TRLN_Communications::DeviceManager;
using TRLN_Communications::DeviceManagerForControl;
using TRLN_Communications::DeviceManagerForDesign;
using TRLN_Communications::ModelData;
using TRLN_Communications::ReceiveData;

// An upper limit, not a delay: the waits return as soon as their condition holds, so only a
// failing test takes this long.
constexpr auto kEventWait = 10s;
// The simulators present this as their product name and one row of modelTable() carries it, so
// both sides must keep using the same string.
const std::string kModel = "DZM-16";
// Differs from kModel so that a lookup by search name can be told from one by model name.
const std::string kSearchName = "DZM16-Search";
constexpr int kDazFamily = 3;
constexpr int kReceiverFamily = 6; // a family whose device class this program does not have
// With all bits set a local subnet is exactly one address. The value reads the same in either byte
// order, so it is passed to initialize without conversion.
constexpr std::uint32_t kHostMask = 0xFFFFFFFFu;

// Holds copies of the fields, so a recorded event does not depend on the ReceiveData once the
// callback has returned.
struct Event
{
    std::int32_t kind;
    std::uint32_t deviceId;
    std::uint32_t ipAddress;
    std::string modelName;
};

// The controller side: records every event the manager passes on.
class RecordingManagerDelegate : public TRLN_Communications::IDeviceManagerDelegate
{
public:
    void onDeviceManagerEvent(ReceiveData* data) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(Event{data->kind, data->deviceId, data->ipAddress, data->modelName});
        m_changed.notify_all();
    }

    // Waits until `count` events of that kind and device have arrived.
    bool waitFor(std::int32_t kind, std::uint32_t deviceId, int count = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is checked before the first wait, so an event that came earlier still
        // counts. Events are never cleared: the count runs from the start of the test, and a
        // second connection is awaited with a count of 2. A timeout gives false.
        return m_changed.wait_for(lock, kEventWait, [&] { return countLocked(kind, deviceId) >= count; });
    }

    int count(std::int32_t kind, std::uint32_t deviceId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return countLocked(kind, deviceId);
    }

    // Returns a copy made under the lock, so a test can walk it while further events arrive.
    std::vector<Event> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    // The caller must hold m_mutex. That mutex is not recursive, which is why waitFor uses this
    // helper rather than count().
    int countLocked(std::int32_t kind, std::uint32_t deviceId) const
    {
        return static_cast<int>(std::count_if(m_events.begin(), m_events.end(), [&](const Event& event) {
            return event.kind == kind && event.deviceId == deviceId;
        }));
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// A manager variant that also records how it pauses and restarts probing
// and can tell whether a device is listed.
template <class Manager>
class ObservedManager : public Manager
{
public:
    ObservedManager(TRLN_Communications::IDeviceManagerDelegate* delegate, DataManager& registry)
        : Manager(delegate, registry)
    {
    }
    // Terminates here, while the overrides, the counters and their mutex still exist. Left to the
    // base destructor, a late suspend or resume call could no longer reach them.
    ~ObservedManager() override { this->terminate(true); }

    void suspendThreadWithDiscoveryType(int kind) override
    {
        // Counted before the call is passed on, so a test that sees an effect of the suspension
        // already finds it in the count.
        note(m_suspensions, kind);
        Manager::suspendThreadWithDiscoveryType(kind);
    }
    void resumeThreadWithDiscoveryType(int kind) override
    {
        note(m_resumptions, kind);
        Manager::resumeThreadWithDiscoveryType(kind);
    }

    int suspensions(int kind) { return read(m_suspensions, kind); }
    int resumptions(int kind) { return read(m_resumptions, kind); }

    bool listed(int kind, std::uint32_t deviceId)
    {
        // The list is the manager's own, reached through a pointer, so its lock is held for the
        // whole walk and not just for fetching it.
        std::lock_guard<std::recursive_mutex> lock(this->listLock());
        const auto* list = this->getDeviceInfoList(kind);
        return std::any_of(list->begin(), list->end(),
                           [deviceId](const auto& entry) { return entry.device->getDeviceId() == deviceId; });
    }

private:
    void note(std::map<int, int>& calls, int kind)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++calls[kind];
    }
    int read(std::map<int, int>& calls, int kind)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A kind that was never noted is inserted here with 0, so tests can ask about any kind.
        // This writes to the map, so the lock is needed for reading too.
        return calls[kind];
    }

    std::mutex m_mutex;
    std::map<int, int> m_suspensions;
    std::map<int, int> m_resumptions;
};

using ControlManager = ObservedManager<DeviceManagerForControl>;
using DesignManager = ObservedManager<DeviceManagerForDesign>;
using BaseManager = ObservedManager<DeviceManager>;

std::unique_ptr<devsim::DeviceSimulator> startSimulator(const std::string& address,
                                                        devsim::FaultMode fault = devsim::FaultMode::None)
{
    devsim::SimulatorOptions options;
    options.address = address;
    options.productName = kModel;
    options.fault = fault;
    auto simulator = std::make_unique<devsim::DeviceSimulator>(options);
    // A failed start marks the test as failed with the simulator's own error, but the object is
    // still returned, so callers need no null check.
    EXPECT_TRUE(simulator->start()) << simulator->lastError();
    return simulator;
}

std::vector<ModelData> modelTable()
{
    // The wanted model is deliberately not the first row, so a lookup that just took the first one
    // would be noticed. It is also the only row whose search name differs from its model name.
    return {ModelData("OTHER-2", kDazFamily, 0, "OTHER-2", "OTHER-2", false),
            ModelData(kModel, kDazFamily, 3, kSearchName, kModel, false),
            ModelData("RX-7", kReceiverFamily, 0, "RX-7", "RX-7", false)};
}

std::uint32_t networkOrder(const std::string& dotted)
{
    return IPv4Address::toNetworkOrder(hostOrderAddress(dotted));
}

class DeviceManagerTest : public ::testing::Test
{
protected:
    template <class Manager>
    std::unique_ptr<Manager> makeManager()
    {
        // The manager is given the fixture's delegate and registry, not its own. Tests keep the
        // result in a local variable, which is destroyed before the fixture's members.
        auto manager = std::make_unique<Manager>(&m_delegate, m_registry);
        manager->setModelTable(modelTable());
        return manager;
    }

    void registerDevice(std::uint32_t deviceId, const std::string& model = kModel)
    {
        const DeviceData record(model, deviceId, false);
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(m_registry.addDeviceData(&record));
    }

    // Declared before any manager, which needs the registry for its whole life.
    DataManager m_registry;
    RecordingManagerDelegate m_delegate;
};

TEST_F(DeviceManagerTest, ManualIpDeviceIsConnectedDrivenLostAndFoundAgain)
{
    const std::string address = randomLoopbackAddress();
    // A manual-IP device has its host-order address as its id, which is why the event's ipAddress
    // is compared with deviceId below.
    const std::uint32_t deviceId = hostOrderAddress(address);
    auto simulator = startSimulator(address);
    auto manager = makeManager<ControlManager>();
    // Must come before allResume: the control manager wakes only the kinds that have a registered
    // device missing.
    registerDevice(deviceId);
    manager->initialize({networkOrder(address)}, {kHostMask});
    manager->allResume();

    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, deviceId));
    // Taking the first event of any kind also checks that nothing was reported before the
    // connection.
    const Event connected = m_delegate.events().front();
    EXPECT_EQ(connected.ipAddress, deviceId);
    EXPECT_EQ(connected.modelName, kModel);
    // Read without waiting, so the manager has to suspend probing before it passes the Connected
    // event on.
    EXPECT_EQ(manager->suspensions(DeviceManager::ManualIp), 1) << "every registered manual-IP device is connected";

    ASSERT_TRUE(manager->sendMessage(deviceId, DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level 0 0", "-1000"));
    // A true result from sendMessage only says the request was taken. Arrival is checked at the
    // simulator, where type, address and value form one line.
    EXPECT_TRUE(simulator->waitForLine("set MIXER:Current/InCh/Fader/Level 0 0 -1000", kEventWait));

    simulator->stop();
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Disconnected, deviceId));
    // The new simulator starts before the assignment destroys the old one, so the old one must
    // already have been stopped to give up the address.
    simulator = startSimulator(address);
    // allResume has already counted a resumption, so the check compares with this reading and not
    // with a fixed number.
    const int resumedBefore = manager->resumptions(DeviceManager::ManualIp);
    // The Disconnected event alone does not bring the device back. The receiver of the event makes
    // this call, which wakes the probing for the device's kind.
    manager->deviceDisconnected(deviceId);
    EXPECT_EQ(manager->resumptions(DeviceManager::ManualIp), resumedBefore + 1);

    // The first connection is still in the record, so the reconnection shows up as the second
    // Connected event.
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, deviceId, 2)) << "found again once it answers";
    ASSERT_TRUE(manager->sendMessage(deviceId, DAZDevice::GetParameter, "MIXER:Current/InCh/Label/Name 0 0", ""));
    EXPECT_TRUE(simulator->waitForLine("get MIXER:Current/InCh/Label/Name 0 0", kEventWait));
}

TEST_F(DeviceManagerTest, ManualIpRecordsOutsideTheLocalSubnetsAreSkipped)
{
    const std::string inside = randomLoopbackAddress();
    std::string outside = randomLoopbackAddress();
    // Two random addresses can be equal, and the test needs one that lies outside the other's
    // single-address subnet.
    while (outside == inside)
        outside = randomLoopbackAddress();
    auto simulator = startSimulator(inside);
    auto manager = makeManager<ControlManager>();
    registerDevice(hostOrderAddress(inside));
    registerDevice(hostOrderAddress(outside));
    manager->initialize({networkOrder(inside)}, {kHostMask});

    // Runs one detection round on the test's own thread, so the lists can be checked right after
    // it without waiting for a detector thread.
    manager->startDetectManualIP();

    EXPECT_TRUE(manager->listed(DeviceManager::ManualIp, hostOrderAddress(inside)));
    EXPECT_FALSE(manager->listed(DeviceManager::ManualIp, hostOrderAddress(outside)));
    EXPECT_TRUE(m_delegate.waitFor(ReceiveData::Connected, hostOrderAddress(inside)));
}

TEST_F(DeviceManagerTest, SendsThatCannotBeMadeReturnFalse)
{
    auto manager = makeManager<DesignManager>();
    for (std::uint32_t deviceId : {0u, 0xE0000000u, 0xFFFFFFFFu, 5u, 0x10001u, 0x7F000001u})
        EXPECT_FALSE(manager->sendMessage(deviceId, DAZDevice::SetParameter, "A", "1")) << std::hex << deviceId;

    // A listed device that has not completed its opening exchange takes no
    // requests either.
    const std::string address = randomLoopbackAddress();
    // A silent simulator keeps the device in its opening exchange, so it stays listed without ever
    // becoming connected.
    auto silent = startSimulator(address, devsim::FaultMode::Silence);
    manager->addDeviceForSDP(9, networkOrder(address), kModel);
    ASSERT_TRUE(manager->listed(DeviceManager::Sdp, 9));
    EXPECT_FALSE(manager->sendMessage(9, DAZDevice::SetParameter, "A", "1"));
}

TEST_F(DeviceManagerTest, ControlConnectsOnlyRegisteredDevicesAndSuspendsWhenAllAreConnected)
{
    const std::string first = randomLoopbackAddress();
    const std::string second = randomLoopbackAddress();
    auto firstSimulator = startSimulator(first);
    auto secondSimulator = startSimulator(second);
    auto manager = makeManager<ControlManager>();
    registerDevice(5);
    registerDevice(6);

    // A simulator does answer at this address, so device 7 can only be turned away for its missing
    // registration.
    manager->addDeviceForSDP(7, networkOrder(first), kModel);
    EXPECT_FALSE(manager->listed(DeviceManager::Sdp, 7)) << "not registered";

    // The same address is accepted under a registered id, even with a name that is in no row of
    // the model table: the control manager goes by the id.
    manager->addDeviceForSDP(5, networkOrder(first), "reported names do not matter");
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, 5));
    EXPECT_EQ(manager->suspensions(DeviceManager::Sdp), 0) << "device 6 is still missing";

    manager->addDeviceForSDP(6, networkOrder(second), kModel);
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, 6));
    // Probing stops only when the last registered device of the kind is connected: after device 5
    // the count was 0, after device 6 it is 1. The other kinds are left alone.
    EXPECT_EQ(manager->suspensions(DeviceManager::Sdp), 1);
    EXPECT_EQ(manager->suspensions(DeviceManager::Ksdp), 0);
    EXPECT_EQ(manager->suspensions(DeviceManager::ManualIp), 0);

    firstSimulator->stop();
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Disconnected, 5));
    manager->deviceDisconnected(5);
    // allResume was never called here, so this one resumption comes from deviceDisconnected alone.
    EXPECT_EQ(manager->resumptions(DeviceManager::Sdp), 1);
    EXPECT_FALSE(manager->listed(DeviceManager::Sdp, 5));
    EXPECT_FALSE(manager->sendMessage(5, DAZDevice::SetParameter, "A", "1"));
    EXPECT_TRUE(manager->sendMessage(6, DAZDevice::SetParameter, "A", "1"));
}

// One sender stalls on a device that stopped reading; requests to another
// device made meanwhile are neither dropped nor held up, and the stalled
// device is reported lost once and removed.
TEST_F(DeviceManagerTest, ADeviceThatStopsReadingHoldsUpNoOtherRequest)
{
    // This peer is driven by hand: it accepts, answers the opening exchange and is then left
    // alone, while the sender below keeps feeding it.
    DazPeer stalled(4096);
    const std::string other = randomLoopbackAddress();
    auto simulator = startSimulator(other);
    auto manager = makeManager<ControlManager>();
    registerDevice(5);
    registerDevice(6);
    manager->addDeviceForSDP(5, networkOrder(stalled.address()), kModel);
    ASSERT_TRUE(stalled.accept());
    stalled.answerOpening();
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, 5));
    manager->addDeviceForSDP(6, networkOrder(other), kModel);
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, 6));

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Ends both loops below. The deadline matters when the loss is never reported: the test then
    // fails on the count instead of running forever.
    const auto stalledLost = [&] {
        return m_delegate.count(ReceiveData::Disconnected, 5) > 0 || std::chrono::steady_clock::now() > deadline;
    };
    std::thread stalling([&] {
        const std::string value(32 * 1024, 'v'); // a line the link takes
        // Each round uses a new parameter address, so no request is just a newer value for one
        // that is waiting, and 32 KiB pile up per round. The result is ignored, since refusals are
        // expected once the device is lost.
        for (int i = 0; !stalledLost(); ++i)
            manager->sendMessage(5, DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level " + std::to_string(i) + " 0",
                                 value);
    });
    int requests = 0;
    int dropped = 0;
    while (!stalledLost()) {
        // The number in the address makes each request distinct. After 200 requests the last one
        // is "A:B 199 0", the line the simulator is asked for below.
        dropped += manager->sendMessage(6, DAZDevice::SetParameter, "A:B " + std::to_string(requests++) + " 0", "1") ? 0 : 1;
        std::this_thread::sleep_for(5ms);
    }
    // Joined before the first ASSERT: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the program.
    stalling.join();
    ASSERT_EQ(m_delegate.count(ReceiveData::Disconnected, 5), 1);
    EXPECT_EQ(dropped, 0) << "of " << requests << " requests to the other device";
    EXPECT_TRUE(simulator->waitForLine("set A:B " + std::to_string(requests - 1) + " 0 1", kEventWait));

    manager->deviceDisconnected(5);
    EXPECT_FALSE(manager->listed(DeviceManager::Sdp, 5));
    EXPECT_TRUE(manager->sendMessage(6, DAZDevice::SetParameter, "A:B 0 0", "2"));
    // Removing the device must not add a second loss report to the one that led to the removal.
    EXPECT_EQ(m_delegate.count(ReceiveData::Disconnected, 5), 1);
    EXPECT_EQ(m_delegate.count(ReceiveData::Disconnected, 6), 0);
}

TEST_F(DeviceManagerTest, KsdpDevicesFollowTheSamePolicy)
{
    const std::string address = randomLoopbackAddress();
    auto simulator = startSimulator(address);
    auto manager = makeManager<ControlManager>();
    registerDevice(0x30001u);

    manager->addDeviceForKSDP(0x30001u, networkOrder(address), kModel);
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, 0x30001u));
    EXPECT_EQ(manager->suspensions(DeviceManager::Ksdp), 1);
    // A preset query needs neither address nor value; the device sees it as the fixed line
    // "sscurrent".
    EXPECT_TRUE(manager->sendMessage(0x30001u, DAZDevice::PresetQuery, "", ""));
    EXPECT_TRUE(simulator->waitForLine("sscurrent", kEventWait));
}

struct ResumeCase
{
    const char* name;
    std::vector<std::uint32_t> registered;
    bool sdp, ksdp, manualIp; // resumed by the operating manager
};

class AllResumeTest : public DeviceManagerTest, public ::testing::WithParamInterface<ResumeCase>
{
};

TEST_P(AllResumeTest, OperatingManagerWakesOnlyKindsWithMissingDevices)
{
    const ResumeCase& c = GetParam();
    for (std::uint32_t deviceId : c.registered)
        registerDevice(deviceId);
    auto control = makeManager<ControlManager>();
    // Nothing has been connected yet, so every registered device counts as missing. With no
    // registered devices, no kind is woken at all.
    control->allResume();
    EXPECT_EQ(control->resumptions(DeviceManager::Sdp), c.sdp ? 1 : 0);
    EXPECT_EQ(control->resumptions(DeviceManager::Ksdp), c.ksdp ? 1 : 0);
    EXPECT_EQ(control->resumptions(DeviceManager::ManualIp), c.manualIp ? 1 : 0);


    // The design manager keeps the plain policy: everything probes.
    const auto expectEverythingResumed = [](auto& manager) {
        manager.allResume();
        for (int kind : {DeviceManager::Sdp, DeviceManager::Ksdp, DeviceManager::ManualIp})
            EXPECT_EQ(manager.resumptions(kind), 1) << kind;
    };
    // The temporary manager lives until the end of this statement, which covers the whole check,
    // and each one starts with its counters at zero.
    expectEverythingResumed(*makeManager<DesignManager>());
    expectEverythingResumed(*makeManager<BaseManager>());
}

INSTANTIATE_TEST_SUITE_P(
    DeviceManager, AllResumeTest,
    ::testing::Values(ResumeCase{"Nothing", {}, false, false, false},
                      ResumeCase{"SdpOnly", {5}, true, false, false},
                      ResumeCase{"KsdpOnly", {0x30001u}, false, true, false},
                      ResumeCase{"ManualIpOnly", {0x7F0A0B0Cu}, false, false, true},
                      ResumeCase{"Everything", {5, 0x30001u, 0x7F0A0B0Cu}, true, true, true}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });

TEST_F(DeviceManagerTest, DesignConnectsEveryDeviceTheModelTableKnows)
{
    struct Report
    {
        std::uint32_t deviceId;
        std::string reportedName;
        bool connects;
    };
    const std::vector<Report> reports = {
        {0x30001u, kSearchName, true},  // by search name
        {0x30002u, kModel, true},       // by model name
        {0x30003u, "UNKNOWN-1", false}, // in no row
        {0x30004u, "RX-7", false},      // a family without a device class here
    };
    auto manager = makeManager<DesignManager>();
    std::vector<std::unique_ptr<devsim::DeviceSimulator>> simulators;
    for (const Report& report : reports) {
        const std::string address = randomLoopbackAddress();
        // Every report gets a device that answers, including the two to be refused, so a refusal
        // can only come from the model table.
        simulators.push_back(startSimulator(address));
        manager->addDeviceForKSDP(report.deviceId, networkOrder(address), report.reportedName);
        // Checked straight after the report: a device is listed as soon as its opening begins, not
        // when the Connected event arrives.
        EXPECT_EQ(manager->listed(DeviceManager::Ksdp, report.deviceId), report.connects) << report.reportedName;
    }
    for (const Report& report : reports) {
        if (report.connects) {
            EXPECT_TRUE(m_delegate.waitFor(ReceiveData::Connected, report.deviceId)) << report.reportedName;
        }
    }
    // The first device was reported under its search name, so this fails if the reported name is
    // carried over instead of the row's model name.
    for (const Event& event : m_delegate.events())
        EXPECT_EQ(event.modelName, kModel) << "created under the row's model name";
    EXPECT_EQ(manager->lookUpModelName(kSearchName), kModel);
    // An unknown name gives an empty string, which callers can test for.
    EXPECT_EQ(manager->lookUpModelName("UNKNOWN-1"), "");
}

TEST_F(DeviceManagerTest, RepeatedReportsKeepConnectedDevicesAndReplaceOpeningOnes)
{
    const std::string healthy = randomLoopbackAddress();
    const std::string silent = randomLoopbackAddress();
    auto healthySimulator = startSimulator(healthy);
    auto silentSimulator = startSimulator(silent, devsim::FaultMode::Silence);
    auto manager = makeManager<DesignManager>();

    ASSERT_TRUE(manager->registeredDevice(DeviceManager::Sdp, hostOrderAddress(healthy), 5, kModel, false));
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, 5));
    // False means the report was ignored and the existing connection kept.
    EXPECT_FALSE(manager->registeredDevice(DeviceManager::Sdp, hostOrderAddress(healthy), 5, kModel, false));
    EXPECT_TRUE(manager->isDeviceExist(DeviceManager::Sdp, 5));

    ASSERT_TRUE(manager->registeredDevice(DeviceManager::Sdp, hostOrderAddress(silent), 6, kModel, false));
    // The first attempt can never finish against a silent device, so this report finds it still
    // opening. True means a new device took its place.
    EXPECT_TRUE(manager->registeredDevice(DeviceManager::Sdp, hostOrderAddress(silent), 6, kModel, false))
        << "a device still opening is replaced";
    // Two connections were opened to this simulator. Its client count settles at 1 only if the
    // first was closed rather than left behind.
    EXPECT_TRUE(silentSimulator->waitForClientCount(1, kEventWait)) << "the replaced connection is closed";
}

TEST_F(DeviceManagerTest, ConnectedReportsOfUnlistedDevicesAreDroppedOthersPassed)
{
    auto manager = makeManager<DesignManager>();
    ReceiveData connected(0x7F000001u, "", ReceiveData::Connected, 5, kModel);
    ReceiveData lost(0x7F000001u, "", ReceiveData::Disconnected, 5, kModel);
    ReceiveData value(0, "MIXER:Current/InCh/Fader/Level 0 0", ReceiveData::GetNReply, 5, "");
    // messageReceived is called directly on this thread, so all events are recorded by the time it
    // returns and no waiting is needed. Four calls leave two events: the Connected report and the
    // null pointer are dropped.
    manager->messageReceived(&connected);
    manager->messageReceived(&lost);
    manager->messageReceived(&value);
    manager->messageReceived(nullptr);

    const std::vector<Event> events = m_delegate.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ReceiveData::Disconnected);
    EXPECT_EQ(events[1].kind, ReceiveData::GetNReply);
}

struct SubnetCase
{
    const char* name;
    // Local addresses with their prefix lengths and the device, as offsets
    // within a random 127.x.0.0/16.
    std::vector<std::pair<std::uint32_t, int>> locals;
    // Same form as the offsets above: 0x0105 stands for 127.x.1.5.
    std::uint32_t device;
    std::uint32_t expected; // offset of the local address, or 0 for none
};

class SubnetRuleTest : public DeviceManagerTest, public ::testing::WithParamInterface<SubnetCase>
{
};

std::uint32_t prefixMask(int length)
{
    // Length 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++. Length
    // 24 shifts by 8 and gives 0xFFFFFF00; length 16 gives 0xFFFF0000.
    return length == 0 ? 0 : 0xFFFFFFFFu << (32 - length);
}

TEST_P(SubnetRuleTest, FindsTheLocalAddressWhoseSubnetHoldsTheDevice)
{
    const SubnetCase& c = GetParam();
    // Keeps only the 127.x part; the low 16 bits are left free for the offsets of the case.
    const std::uint32_t base = hostOrderAddress(randomLoopbackAddress()) & 0xFFFF0000u;
    std::vector<std::uint32_t> addresses;
    std::vector<std::uint32_t> masks;
    for (const auto& [offset, length] : c.locals) {
        addresses.push_back(IPv4Address::toNetworkOrder(base | offset));
        masks.push_back(IPv4Address::toNetworkOrder(prefixMask(length)));
    }
    auto manager = makeManager<DeviceManagerForControl>();
    manager->initialize(addresses, masks);
    // Offset 0 must stay 0, the answer for "no subnet"; joined with the base it would become the
    // address 127.x.0.0.
    const std::uint32_t expected = c.expected ? IPv4Address::toNetworkOrder(base | c.expected) : 0;
    // The device goes in as host order and the local address comes back in network order.
    EXPECT_EQ(manager->findLocalAddress(base | c.device), expected);
}

// In the overlapping case 127.x.1.5 lies in both subnets. The answer is 127.x.1.100 (0x0164)
// because it is lower than 127.x.1.200 (0x01C8), although it is listed second and has the shorter
// prefix. In the contained-bits case the masked device gives 127.x.3.0, which is not 127.x.2.0,
// even though 3 contains the bit of 2.
INSTANTIATE_TEST_SUITE_P(
    DeviceManager, SubnetRuleTest,
    ::testing::Values(
        SubnetCase{"SameSubnet", {{0x0101, 24}}, 0x0105, 0x0101},
        SubnetCase{"OtherSubnet", {{0x0101, 24}}, 0x0205, 0},
        // 127.x.3.5 holds every bit of the subnet 127.x.2.0, but lies outside it.
        SubnetCase{"BitsContainedButOutside", {{0x0201, 24}}, 0x0305, 0},
        SubnetCase{"SecondOfTwo", {{0x0101, 24}, {0x0201, 24}}, 0x0209, 0x0201},
        SubnetCase{"OverlappingLowestAddressWins", {{0x01C8, 24}, {0x0164, 16}}, 0x0105, 0x0164},
        SubnetCase{"HostMask", {{0x0101, 32}}, 0x0101, 0x0101},
        SubnetCase{"HostMaskOtherHost", {{0x0101, 32}}, 0x0102, 0},
        SubnetCase{"NoLocalAddress", {}, 0x0101, 0}),
    [](const ::testing::TestParamInfo<SubnetCase>& info) { return info.param.name; });

TEST_F(DeviceManagerTest, SecondInitializeKeepsTheFirstSubnets)
{
    const std::uint32_t first = hostOrderAddress(randomLoopbackAddress());
    // Flips the lowest bit of the second octet, so 127.4.a.b becomes 127.5.a.b: always a different
    // address and still loopback.
    const std::uint32_t second = first ^ 0x00010000u;
    auto manager = makeManager<DeviceManagerForControl>();
    manager->initialize({IPv4Address::toNetworkOrder(first)}, {kHostMask});
    // Without a terminate in between, the new subnets are ignored and the first ones stay in
    // force.
    manager->initialize({IPv4Address::toNetworkOrder(second)}, {kHostMask});
    EXPECT_EQ(manager->findLocalAddress(second), 0u);
    EXPECT_EQ(manager->findLocalAddress(first), IPv4Address::toNetworkOrder(first));

    // Forgets the subnets, so the next initialize is free to take new ones.
    manager->terminate(false);
    EXPECT_EQ(manager->findLocalAddress(first), 0u);
    manager->initialize({IPv4Address::toNetworkOrder(second)}, {kHostMask});
    EXPECT_EQ(manager->findLocalAddress(second), IPv4Address::toNetworkOrder(second));
}

TEST_F(DeviceManagerTest, TerminateKeepsManualIpRecordsOnlyWhenAsked)
{
    for (bool clearManual : {false, true}) {
        auto manager = makeManager<DeviceManagerForControl>();
        // One id of each kind is registered: SDP, KSDP and manual IP. Only the last may survive,
        // and only when terminate is called with false.
        registerDevice(5);
        registerDevice(0x30001u);
        registerDevice(0x7F0A0B0Cu);
        manager->terminate(clearManual);
        const std::vector<std::uint32_t> expected =
            clearManual ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0x7F0A0B0Cu};
        EXPECT_EQ(manager->getAllRegisteredData(), expected) << clearManual;
        // The registry outlives both managers, so the manual-IP record kept in the first round is
        // cleared before the second registers the same ids.
        m_registry.terminate(true);
    }
}

TEST_F(DeviceManagerTest, RemovingDeviceDataUnregistersAndDisconnects)
{
    const std::string address = randomLoopbackAddress();
    auto simulator = startSimulator(address);
    auto manager = makeManager<ControlManager>();
    registerDevice(5);
    manager->addDeviceForSDP(5, networkOrder(address), kModel);
    ASSERT_TRUE(m_delegate.waitFor(ReceiveData::Connected, 5));

    manager->removeDeviceData(5);
    EXPECT_FALSE(manager->listed(DeviceManager::Sdp, 5));
    EXPECT_TRUE(manager->getAllRegisteredData().empty());
    // Shows that the connection itself is closed, not merely that the device has left the list.
    EXPECT_TRUE(simulator->waitForClientCount(0, kEventWait));
    // The device still answers at this address, so only the missing registration can keep it off
    // the list.
    manager->addDeviceForSDP(5, networkOrder(address), kModel);
    EXPECT_FALSE(manager->listed(DeviceManager::Sdp, 5)) << "no longer registered";
}

} // namespace

// ---- threads that cannot be started ------------------------------------------

struct DeviceThread
{
    const char* name;
    // The device's thread starts that succeed before the one that fails.
    int startsBefore;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failure messages then show the name instead of raw bytes.
void PrintTo(const DeviceThread& row, std::ostream* out)
{
    *out << row.name;
}

class DeviceThreadFailureTest : public DeviceManagerTest, public ::testing::WithParamInterface<DeviceThread>
{
};

// A device that cannot have a thread it needs is handled like one that does
// not answer: it is not listed, never reported connected (it shows offline),
// and the detector's next round tries it again.
TEST_P(DeviceThreadFailureTest, TheDeviceStaysOfflineAndIsTriedAgain)
{
    const std::string address = randomLoopbackAddress();
    const std::uint32_t deviceId = hostOrderAddress(address);
    auto simulator = startSimulator(address);
    auto manager = makeManager<ControlManager>();
    registerDevice(deviceId);
    // Done before the failures are set up, so the threads that initialize starts do not use up the
    // count meant for the device's own.
    ASSERT_TRUE(manager->initialize({networkOrder(address)}, {kHostMask}));
    {
        // Limited to this block so that the later round can start all its threads. With
        // startsBefore at 1, the first start succeeds and the second fails.
        SeededThreadFailures failing(1, GetParam().startsBefore);
        manager->startDetectManualIP();
        // Confirms that a start really failed; otherwise the checks below would say nothing about
        // the failure path.
        EXPECT_EQ(ThreadStartFailures::failed(), 1);
    }
    EXPECT_FALSE(manager->listed(DeviceManager::ManualIp, deviceId));
    EXPECT_EQ(m_delegate.count(ReceiveData::Connected, deviceId), 0);

    // Stands in for the detector's next round, so the test need not wait for it.
    manager->startDetectManualIP();
    EXPECT_TRUE(m_delegate.waitFor(ReceiveData::Connected, deviceId)) << "tried again, it connects";
}

// The numbers follow the order in which a device starts its threads: the timer first, then the
// sending side, then the transport.
INSTANTIATE_TEST_SUITE_P(EachThread, DeviceThreadFailureTest,
                         ::testing::Values(DeviceThread{"InitialisationTimer", 0}, DeviceThread{"SendingSide", 1},
                                           DeviceThread{"Transport", 2}),
                         [](const ::testing::TestParamInfo<DeviceThread>& info) { return std::string(info.param.name); });

struct DiscoveryPart
{
    const char* name;
    // The thread starts of initialize that succeed before the one that
    // fails: two for each part before it (SDP, the manual-IP detector, KSDP).
    int startsBefore;
};

void PrintTo(const DiscoveryPart& row, std::ostream* out)
{
    *out << row.name;
}

class DiscoveryThreadFailureTest : public DeviceManagerTest, public ::testing::WithParamInterface<DiscoveryPart>
{
};

// A part of discovery that cannot start its threads is left out and the
// start says so; the next start brings it in, and discovery finds the
// devices.
TEST_P(DiscoveryThreadFailureTest, TheStartSaysSoAndTheNextOneBringsThePartIn)
{
    const std::string address = randomLoopbackAddress();
    const std::uint32_t deviceId = hostOrderAddress(address);
    auto simulator = startSimulator(address);
    auto manager = makeManager<ControlManager>();
    registerDevice(deviceId);
    {
        // With startsBefore at 2, both SDP starts succeed and the first one of the manual-IP
        // detector fails.
        SeededThreadFailures failing(1, GetParam().startsBefore);
        EXPECT_FALSE(manager->initialize({networkOrder(address)}, {kHostMask}));
        EXPECT_EQ(ThreadStartFailures::failed(), 1);
    }
    // A repeated initialize normally keeps what the first one set up. Here it must also start the
    // part that was left out, and true says that nothing is missing any more.
    EXPECT_TRUE(manager->initialize({networkOrder(address)}, {kHostMask}));
    // Starting the parts does not set them probing; the device is found only after this call.
    manager->allResume();
    EXPECT_TRUE(m_delegate.waitFor(ReceiveData::Connected, deviceId));
}

INSTANTIATE_TEST_SUITE_P(EachPart, DiscoveryThreadFailureTest,
                         ::testing::Values(DiscoveryPart{"Sdp", 0}, DiscoveryPart{"ManualIpDetector", 2},
                                           DiscoveryPart{"Ksdp", 4}),
                         [](const ::testing::TestParamInfo<DiscoveryPart>& info) { return std::string(info.param.name); });
