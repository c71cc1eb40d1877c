// Devices count as online only once their opening exchange completes:
// against simulated devices that accept the connection and never answer,
// alone and among answering ones, the device-status list, the discovery
// reports and the parameter observers show them offline throughout.
#include "Controller/Communications/Manager/DeviceManager.h"
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/DeviceSimulator.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <map>

namespace {

using namespace ControllerTest;

const char* const kModel = "DZM-16";
const char* const kAddress = "DZM:InCh/Fader/Level 0 0";
constexpr int kConnectedState = 3;

// A kiosk controller on a project of the given devices, with shortened
// protocol time-outs, that removes each lost device as the control area
// does. Observers registered through it must outlive it.
class Kiosk
{
public:
    Kiosk(const std::vector<std::pair<std::uint32_t, std::string>>& devices,
          const TRLN_Communications::ProtocolTimeouts& timeouts)
        : controller(*rig.controller)
    {
        controller.setDeviceSpec(loadSpec());
        controller.replaceProject(loopbackProject(devices), "/tmp/online.kqzc", 1);
        controller.deviceManager()->setProtocolTimeouts(timeouts);
        discovery.onLost = [this](std::uint32_t id) {
            controller.removeLostDevice(id);
            ++removed;
        };
        controller.addDiscoveryObserver(&discovery);
        controller.setMode(3);
    }
    ~Kiosk()
    {
        controller.setMode(1);
        controller.removeDiscoveryObserver(&discovery);
        for (const auto& [id, observer] : m_observers)
            controller.unregisterParameter(id, kAddress, "Level", observer);
    }

    void observe(std::uint32_t deviceId, ParamRecorder& observer)
    {
        controller.registerParameter(deviceId, kAddress, "Level", &observer);
        m_observers.emplace_back(deviceId, &observer);
    }
    void start()
    {
        controller.startCommunication();
        ASSERT_TRUE(controller.isCommunicating());
    }
    bool lost(std::uint32_t deviceId) const
    {
        return discovery.log.waitFor("lost " + std::to_string(deviceId) + " " + kModel);
    }

    Rig rig;
    QZCController& controller;
    DiscoveryRecorder discovery;
    std::atomic<int> removed{0};

private:
    std::vector<std::pair<std::uint32_t, ParamRecorder*>> m_observers;
};

struct OnlineCase
{
    const char* name;
    int answering;
    int silent;
};

void PrintTo(const OnlineCase& c, std::ostream* os)
{
    *os << c.name;
}

class SilentDevices : public ::testing::TestWithParam<OnlineCase>
{
};

TEST_P(SilentDevices, CountAsOfflineFromTheStartAndAfterEachOpeningTimeOut)
{
    const OnlineCase& c = GetParam();
    struct Simulated
    {
        std::uint32_t id;
        bool silent;
        std::unique_ptr<devsim::DeviceSimulator> simulator;
        std::unique_ptr<ParamRecorder> observer;
    };
    std::vector<Simulated> devices;
    std::vector<std::pair<std::uint32_t, std::string>> projectDevices;
    for (int i = 0; i < c.answering + c.silent; ++i) {
        devsim::SimulatorOptions options;
        options.address = randomLoopbackAddress();
        options.productName = kModel;
        const bool silent = i >= c.answering;
        options.fault = silent ? devsim::FaultMode::Silence : devsim::FaultMode::None;
        auto simulator = std::make_unique<devsim::DeviceSimulator>(options);
        ASSERT_TRUE(simulator->start()) << simulator->lastError();
        const std::uint32_t id = hostOrderAddress(options.address);
        devices.push_back({id, silent, std::move(simulator), std::make_unique<ParamRecorder>()});
        projectDevices.emplace_back(id, kModel);
    }

    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.opening = 300ms;
    Kiosk kiosk(projectDevices, timeouts);
    QZCController& controller = kiosk.controller;
    for (Simulated& device : devices)
        kiosk.observe(device.id, *device.observer);
    // As the page build does before any device has answered. The state is
    // told on the controller's worker, once communication runs, ahead of
    // anything the devices report.
    for (const Simulated& device : devices)
        controller.getDeviceState(device.id);
    kiosk.start();
    for (const Simulated& device : devices) {
        EXPECT_TRUE(device.observer->log.waitFor("offline")) << device.id;
        const auto calls = device.observer->log.calls();
        ASSERT_FALSE(calls.empty()) << device.id;
        EXPECT_EQ(calls.front(), "offline") << device.id;
    }

    for (const Simulated& device : devices) {
        if (device.silent)
            EXPECT_TRUE(kiosk.lost(device.id)) << "the opening time-out " << device.id;
        else
            EXPECT_TRUE(device.observer->log.waitFor("online")) << device.id;
    }
    DictionaryTypeList status;
    controller.getDeviceStatusList(status);
    ASSERT_EQ(status.size(), devices.size());
    std::map<std::uint32_t, int> states;
    for (const DictionaryType& entry : status)
        states[boost::any_cast<std::uint32_t>(entry.get(DEVICE_ID))] = boost::any_cast<int>(entry.get(DEVICE_STATE));
    for (const Simulated& device : devices) {
        EXPECT_EQ(states[device.id] == kConnectedState, !device.silent) << device.id;
        EXPECT_EQ(controller.isDeviceConnected(device.id), !device.silent) << device.id;
        if (device.silent) {
            EXPECT_EQ(device.observer->log.count("online"), 0u) << device.id;
            EXPECT_EQ(kiosk.discovery.log.count("found " + std::to_string(device.id) + " " + kModel), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SilentDevices,
                         ::testing::Values(OnlineCase{"Alone", 0, 1}, OnlineCase{"FiveAmongFifty", 45, 5}),
                         [](const ::testing::TestParamInfo<OnlineCase>& info) { return std::string(info.param.name); });

// What the process holds that a device connection could leave behind.
struct Holdings
{
    std::size_t threads = 0;
    std::size_t descriptors = 0;
    std::size_t heapBytesInUse = 0;
};

Holdings holdings()
{
    const auto entries = [](const char* folder) {
        const std::filesystem::directory_iterator listing(folder);
        return static_cast<std::size_t>(std::distance(begin(listing), end(listing)));
    };
    const struct mallinfo2 heap = mallinfo2();
    return Holdings{entries("/proc/self/task"), entries("/proc/self/fd"), heap.uordblks + heap.hblkhd};
}

// A device whose peer accepts and never answers goes through the kiosk's
// cycle again and again: a detector tick connects it, the opening exchange
// times out, the loss is reported and the device removed. A hundred cycles
// leave no thread, descriptor, list entry or heap memory behind.
TEST(SilentDeviceCycles, KeepNothing)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.productName = kModel;
    options.fault = devsim::FaultMode::Silence;
    devsim::DeviceSimulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.lastError();
    const std::uint32_t id = hostOrderAddress(options.address);

    ParamRecorder observer;
    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.opening = 5ms;
    Kiosk kiosk({{id, kModel}}, timeouts);
    kiosk.observe(id, observer);
    kiosk.start();
    ASSERT_TRUE(kiosk.lost(id)) << "the first tick's cycle";
    std::atomic<int>& removed = kiosk.removed;
    ASSERT_TRUE(waitUntil([&] { return removed >= 1; }));
    TRLN_Communications::DeviceManager& manager = *kiosk.controller.deviceManager();

    int cycles = 1;
    const auto cycle = [&] {
        manager.startDetectManualIP(); // one tick of the detector
        ++cycles;
        ASSERT_TRUE(waitUntil([&] { return removed >= cycles; })) << "cycle " << cycles;
    };
    // The first cycles fill the caches of the allocator and the threads.
    for (int i = 0; i < 10; ++i)
        cycle();
    const Holdings before = holdings();
    for (int i = 0; i < 100; ++i)
        cycle();
    ASSERT_TRUE(simulator.waitForClientCount(0, 10s)) << "every connection is closed";
    const Holdings after = holdings();
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.descriptors, before.descriptors);
    // The logs of the test and the simulator grow by a few hundred bytes a
    // cycle; anything a cycle kept would come on top.
    EXPECT_LT(after.heapBytesInUse, before.heapBytesInUse + 100 * 2048) << "before: " << before.heapBytesInUse;
    EXPECT_TRUE(kiosk.controller.deviceStatusEntries().empty());
    EXPECT_EQ(observer.log.count("online"), 0u);
}

// Ten connected devices fall silent together: each is lost once the silence
// limit has passed after its own last byte, and all of them show offline.
TEST(SilentDevicesTogether, AreEachLostAfterTheirOwnSilence)
{
    constexpr int kDevices = 10;
    std::vector<std::unique_ptr<DazPeer>> peers;
    std::vector<std::unique_ptr<ParamRecorder>> observers;
    std::vector<std::pair<std::uint32_t, std::string>> projectDevices;
    for (int i = 0; i < kDevices; ++i) {
        peers.push_back(std::make_unique<DazPeer>());
        observers.push_back(std::make_unique<ParamRecorder>());
        projectDevices.emplace_back(peers.back()->hostAddress(), kModel);
    }
    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.silence = 500ms;
    Kiosk kiosk(projectDevices, timeouts);
    for (int i = 0; i < kDevices; ++i)
        kiosk.observe(peers[i]->hostAddress(), *observers[i]);
    kiosk.start();

    // The peers answer the opening exchange and then nothing more.
    for (auto& peer : peers) {
        ASSERT_TRUE(peer->accept());
        peer->answerOpening();
    }
    for (int i = 0; i < kDevices; ++i)
        EXPECT_TRUE(observers[i]->log.waitFor("online")) << i;
    for (int i = 0; i < kDevices; ++i) {
        EXPECT_TRUE(observers[i]->log.waitFor("offline", 5s)) << i;
        EXPECT_TRUE(kiosk.lost(peers[i]->hostAddress())) << i;
    }
    for (const auto& peer : peers)
        EXPECT_FALSE(kiosk.controller.isDeviceConnected(peer->hostAddress()));
}

} // namespace
