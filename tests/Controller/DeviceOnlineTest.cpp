// Devices count as online only once their opening exchange completes:
// against simulated devices that accept the connection and never answer,
// alone and among answering ones, the device-status list, the discovery
// reports and the parameter observers show them offline throughout. A device
// lost because it fell silent after its exchange shows offline after its
// next exchange too, until it answers the question it is asked after that.
#include "Controller/Communications/Manager/DeviceManager.h"
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Controller/KioskFixture.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/DazProtocolPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/DeviceSimulator.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <map>
#include <optional>

namespace {

using namespace ControllerTest;

const char* const kModel = "DZM-16";
constexpr int kConnectedState = 3;

struct OnlineCase
{
    const char* name;
    int answering;
    int silent;
    // The opening limit: short when no device has to answer in time, the
    // protocol's own when some must, so that a slow run is not taken for a
    // device that never answered.
    std::chrono::milliseconds opening;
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
    // A silent device is a simulator that accepts and never answers; an
    // answering one a peer that answers its opening exchange once the test
    // lets it, so that no device can have completed its exchange before
    // every widget was told the state it had at the start.
    struct Simulated
    {
        std::uint32_t id;
        std::unique_ptr<devsim::DeviceSimulator> silent;
        std::unique_ptr<DazPeer> answering;
        std::unique_ptr<ParamRecorder> observer;
    };
    std::vector<Simulated> devices;
    std::vector<std::pair<std::uint32_t, std::string>> projectDevices;
    for (int i = 0; i < c.answering + c.silent; ++i) {
        Simulated device{0, nullptr, nullptr, std::make_unique<ParamRecorder>()};
        if (i < c.answering) {
            device.answering = std::make_unique<DazPeer>();
            device.id = device.answering->hostAddress();
        } else {
            devsim::SimulatorOptions options;
            options.address = randomLoopbackAddress();
            options.productName = kModel;
            options.fault = devsim::FaultMode::Silence;
            device.silent = std::make_unique<devsim::DeviceSimulator>(options);
            ASSERT_TRUE(device.silent->start()) << device.silent->lastError();
            device.id = hostOrderAddress(options.address);
        }
        projectDevices.emplace_back(device.id, kModel);
        devices.push_back(std::move(device));
    }

    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.opening = c.opening;
    // The answering peers answer nothing after their opening exchange; the
    // silence limit stays out of the way of a slow run.
    timeouts.silence = std::chrono::minutes(10);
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
    for (Simulated& device : devices) {
        if (device.answering) {
            ASSERT_TRUE(device.answering->accept()) << device.id;
            device.answering->answerOpening(-1, kModel);
        }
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
        const bool silent = device.silent != nullptr;
        EXPECT_EQ(states[device.id] == kConnectedState, !silent) << device.id;
        EXPECT_EQ(controller.isDeviceConnected(device.id), !silent) << device.id;
        if (silent) {
            EXPECT_EQ(device.observer->log.count("online"), 0u) << device.id;
            EXPECT_EQ(kiosk.discovery.log.count("found " + std::to_string(device.id) + " " + kModel), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SilentDevices,
                         ::testing::Values(OnlineCase{"Alone", 0, 1, 300ms},
                                           OnlineCase{"FiveAmongFifty", 45, 5,
                                                      TRLN_Communications::ProtocolTimeouts{}.opening}),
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
    // The simulator runs in this process: its side of the last cycle's
    // connection is a descriptor of ours until it has seen the close.
    ASSERT_TRUE(simulator.waitForClientCount(0, 10s)) << "every connection is closed";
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

// Reads what the device sends on the peer's connection until it asks the
// run mode a second time: the opening exchange asks it first, and a device
// that must show that it answers is asked again once its exchange is
// complete. False when that does not come within a generous deadline.
bool readUntilTheDeviceIsAskedForAnAnswer(DazPeer& peer)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    const std::string question = "devstatus runmode\n";
    std::string received;
    while (std::chrono::steady_clock::now() < deadline) {
        received += peer.receiveAll(100ms);
        const std::size_t first = received.find(question);
        if (first != std::string::npos && received.find(question, first + question.size()) != std::string::npos)
            return true;
    }
    return false;
}

// A device that answers its opening exchange and then nothing is lost once
// the silence limit has passed. The detector connects it again at once, and
// its next opening exchange completes; it still shows offline, in the
// device-status list that the title bar sums up and to its widgets, until it
// answers the question it is asked after that exchange.
TEST(SilentAfterOpening, StaysOfflineAfterItsNextOpeningUntilItAnswersAgain)
{
    DazPeer peer;
    const std::uint32_t id = peer.hostAddress();
    ParamRecorder observer;
    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.silence = 300ms; // the protocol's 10 s, shortened
    Kiosk kiosk({{id, kModel}}, timeouts);
    QZCController& controller = kiosk.controller;
    kiosk.observe(id, observer);
    // The next connection may stay quiet for as long as the test looks at it.
    kiosk.allowSilenceAfterALoss();
    const auto stateInList = [&controller, id] {
        DictionaryTypeList status;
        controller.getDeviceStatusList(status);
        for (const DictionaryType& entry : status) {
            if (boost::any_cast<std::uint32_t>(entry.get(DEVICE_ID)) == id)
                return boost::any_cast<int>(entry.get(DEVICE_STATE));
        }
        return -1;
    };
    kiosk.start();

    ASSERT_TRUE(peer.accept());
    peer.answerOpening(-1, kModel);
    ASSERT_TRUE(observer.log.waitFor("online"));
    ASSERT_TRUE(kiosk.lost(id)) << "the silence after the opening exchange";

    peer.closeConnection();
    ASSERT_TRUE(peer.accept()) << "connected again after the loss";
    peer.answerOpening(-1, kModel);
    ASSERT_TRUE(readUntilTheDeviceIsAskedForAnAnswer(peer));
    EXPECT_FALSE(controller.isDeviceConnected(id));
    EXPECT_NE(stateInList(), kConnectedState);
    // The widgets' state, told on the worker after anything the device
    // reported so far.
    const std::size_t before = observer.log.calls().size();
    controller.getDeviceState(id);
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() > before; }));
    EXPECT_EQ(observer.log.calls().back(), "offline");
    EXPECT_EQ(observer.log.count("online"), 1u);

    // The question's reply is an answer after the exchange.
    peer.send("OK devstatus runmode normal\n");
    EXPECT_TRUE(waitUntil([&] { return observer.log.count("online") == 2; }));
    EXPECT_TRUE(controller.isDeviceConnected(id));
    EXPECT_EQ(stateInList(), kConnectedState);
}

// Against peers that answer a bare keep-alive with an empty line, or with
// nothing, and answer every question whose reply the protocol defines.
using KeepAliveAnswer = DazProtocolPeer::KeepAliveAnswer;

std::string peerName(const ::testing::TestParamInfo<KeepAliveAnswer>& info)
{
    return info.param == KeepAliveAnswer::EmptyLine ? "EmptyLine" : "Nothing";
}

class AfterALossToSilence : public ::testing::TestWithParam<KeepAliveAnswer>
{
};

// The peer stops reading for 7 s, 5 s after its last answer, on the
// protocol's own time limits: the silence limit passes meanwhile, and the
// device, connected again at once, gets the opening lines of its new
// connection only as it reads again. It is online within 2 s of its first
// answer after the stall.
TEST_P(AfterALossToSilence, ADeviceThatAnswersIsOnlineWithinTwoSecondsOfItsFirstAnswer)
{
    DazProtocolPeer peer(GetParam());
    const std::uint32_t id = peer.hostAddress();
    ParamRecorder observer;
    Kiosk kiosk({{id, kModel}}, TRLN_Communications::ProtocolTimeouts{});
    kiosk.observe(id, observer);
    kiosk.start();
    ASSERT_TRUE(observer.log.waitFor("online"));
    peer.stallWhenQuiet(5s, 7s);

    ASSERT_TRUE(kiosk.discovery.log.waitFor("lost " + std::to_string(id) + " " + kModel, 30s))
        << "the silence during the stall";
    ASSERT_TRUE(waitUntil([&] { return observer.log.count("online") == 2; }, 60s)) << "online again";
    const auto online = std::chrono::steady_clock::now();
    const std::optional<DazProtocolPeer::Clock::time_point> firstAnswer = peer.firstAnswerAfterStall();
    ASSERT_TRUE(firstAnswer);
    EXPECT_LT(online - *firstAnswer, 2s);
    EXPECT_TRUE(kiosk.controller.isDeviceConnected(id));
}

// The peer answers its opening exchanges and nothing else: its first
// connection shows online until it falls silent; after that loss, asked the
// question that follows its next exchange, it gives no answer, and the
// device stays offline.
TEST_P(AfterALossToSilence, ADeviceThatAnswersOnlyItsOpeningExchangeStaysOffline)
{
    DazProtocolPeer peer(GetParam());
    peer.setAnswers(DazProtocolPeer::Answers::OpeningOnly);
    const std::uint32_t id = peer.hostAddress();
    ParamRecorder observer;
    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.silence = 300ms; // the protocol's 10 s, shortened
    Kiosk kiosk({{id, kModel}}, timeouts);
    QZCController& controller = kiosk.controller;
    kiosk.observe(id, observer);
    // The next connection may stay quiet for as long as the test looks at it.
    kiosk.allowSilenceAfterALoss();
    kiosk.start();
    ASSERT_TRUE(observer.log.waitFor("online"));
    ASSERT_TRUE(kiosk.lost(id, kModel)) << "the silence after the opening exchange";
    ASSERT_TRUE(peer.waitForConnections(2, 20s)) << "connected again after the loss";
    ASSERT_TRUE(peer.waitForQuestionsAsked(1, 20s)) << "asked after the next opening exchange";
    EXPECT_FALSE(controller.isDeviceConnected(id));
    const std::size_t before = observer.log.calls().size();
    controller.getDeviceState(id);
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() > before; }));
    EXPECT_EQ(observer.log.calls().back(), "offline");
    EXPECT_EQ(observer.log.count("online"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Peers, AfterALossToSilence,
                         ::testing::Values(KeepAliveAnswer::EmptyLine, KeepAliveAnswer::Nothing), peerName);

} // namespace
