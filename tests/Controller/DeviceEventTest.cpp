#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <list>

namespace {

using namespace ControllerTest;
using TRLN_Communications::ListInfoReceiveData;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::TransportReceiveData;
using TRLN_Communications::ZKListReceiveData;

// Devices at addresses nobody answers on: only the events fed in here reach
// the controller.
const std::uint32_t kMixer = 0x7F0A0B0Cu;
const std::uint32_t kProcessor = 0x7F0A0B0Du;
const std::uint32_t kStranger = 0x7F0A0B0Eu;
const char* const kAddress = "DZM:InCh/Fader/Level 0 0";

// A kiosk controller operating a project in a window, communication on.
class DeviceEventTest : public ::testing::Test
{
protected:
    DeviceEventTest()
    {
        controller().setDeviceSpec(loadSpec());
        controller().replaceProject(loopbackProject({{kMixer, "DZM-16"}, {kProcessor, "DZR-8"}}), "/tmp/p.kqzc", 1);
        controller().setMode(3);
        controller().startCommunication();
        controller().addDiscoveryObserver(&discovery);
    }
    ~DeviceEventTest() override
    {
        controller().removeDiscoveryObserver(&discovery);
        controller().terminateCommunication(true);
    }

    QZCController& controller() { return *m_rig.controller; }

    void feed(const ReceiveData& record) { controller().onDeviceManagerEvent(const_cast<ReceiveData*>(&record)); }
    void connect(std::uint32_t id, const std::string& model)
    {
        feed(ReceiveData(id, "", ReceiveData::Connected, id, model));
    }
    void value(std::uint32_t id, int kind, std::int32_t raw, const std::string& address = kAddress)
    {
        feed(NormalReceiveData(id, address, kind, id, raw, "", false));
    }

    // Registers the observer at kAddress and holds the worker inside the
    // observer's first value (raw 1) until `release` opens.
    void holdWorkerInFirstValue(ParamRecorder& observer, Gate& release)
    {
        Gate inCall;
        holdFirstValue(observer, inCall, release);
        controller().registerParameter(kMixer, kAddress, "Level", &observer);
        value(kMixer, ReceiveData::SetGetReply, 1);
        ASSERT_TRUE(inCall.wait());
    }

    // The state of each project device in the device-status list, in order.
    std::vector<int> statusStates()
    {
        DictionaryTypeList entries;
        controller().getDeviceStatusList(entries);
        std::vector<int> states;
        for (const DictionaryType& entry : entries)
            states.push_back(boost::any_cast<int>(entry.get(DEVICE_STATE)));
        return states;
    }

    // An observer that outlives the controller, whose teardown tells a
    // device still connected then that it is offline.
    ParamRecorder& lastingObserver() { return m_lasting.emplace_back(); }

    std::list<ParamRecorder> m_lasting;
    Rig m_rig;
    DiscoveryRecorder discovery;
};

TEST_F(DeviceEventTest, ConnectListsTheDeviceLostAndRemovedShowsItOffline)
{
    ParamRecorder observer;
    controller().registerParameter(kMixer, kAddress, "Level", &observer);
    discovery.onLost = [this](std::uint32_t id) { controller().removeLostDevice(id); };

    connect(kMixer, "DZM-16");
    connect(kMixer, "DZM-16");
    ASSERT_TRUE(waitUntil([&] { return observer.log.count("online") == 2; }));
    EXPECT_EQ(controller().deviceStatusEntries().size(), 1u) << "a reconnect keeps one entry per device";
    EXPECT_TRUE(controller().isDeviceConnected(kMixer));
    EXPECT_EQ(statusStates(), (std::vector<int>{3, 2}));
    EXPECT_EQ(discovery.log.count("found " + std::to_string(kMixer) + " DZM-16"), 2u);

    feed(ReceiveData(kMixer, "", ReceiveData::Disconnected, kMixer, "DZM-16"));
    ASSERT_TRUE(waitUntil([&] { return observer.log.count("offline") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return controller().deviceStatusEntries().empty(); }));
    EXPECT_FALSE(controller().isDeviceConnected(kMixer));
    EXPECT_EQ(statusStates(), (std::vector<int>{2, 2}));
}

// An address the device reports it has no value for shows as an offline
// device's widgets do: told offline at once, and again whenever the
// device's state is told (a page built later, an emergency), while the
// device's other addresses show its state; a new connection forgets it.
TEST_F(DeviceEventTest, AnAddressWithoutAValueShowsOfflineUntilTheDeviceConnectsAgain)
{
    const char* const kOther = "DZM:InCh/Fader/On 0 0";
    ParamRecorder& lacking = lastingObserver();
    ParamRecorder& other = lastingObserver();
    controller().registerParameter(kMixer, kAddress, "Level", &lacking);
    controller().registerParameter(kMixer, kOther, "OnOff", &other);
    connect(kMixer, "DZM-16");
    feed(ReceiveData(kMixer, kAddress, ReceiveData::ValueUnavailable, kMixer, ""));
    controller().getDeviceState(kMixer);
    feed(NormalReceiveData(kMixer, "", ReceiveData::StatusEmergency, kMixer, 0, "", false));
    feed(NormalReceiveData(kMixer, "", ReceiveData::StatusNormal, kMixer, 0, "", false));
    ASSERT_TRUE(waitUntil([&] { return other.log.count("emergencyCleared") == 1; }));
    EXPECT_EQ(lacking.log.calls(), (std::vector<std::string>{"online", "offline", "offline", "offline", "offline"}));
    EXPECT_EQ(other.log.calls(), (std::vector<std::string>{"online", "online", "emergency", "emergencyCleared"}));

    connect(kMixer, "DZM-16");
    ASSERT_TRUE(waitUntil([&] { return other.log.count("online") == 3; }));
    EXPECT_EQ(lacking.log.calls().back(), "online") << "the new connection's unit has a value for it";
}

TEST_F(DeviceEventTest, DeviceOutsideTheProjectIsListedAndFoundButMarksNothing)
{
    connect(kStranger, "DZM-16");
    ASSERT_TRUE(discovery.log.waitFor("found " + std::to_string(kStranger) + " DZM-16"));
    EXPECT_EQ(controller().deviceStatusEntries().size(), 1u);
    EXPECT_FALSE(controller().isDeviceConnected(kMixer));
    EXPECT_FALSE(controller().isDeviceConnected(kProcessor));
}

TEST_F(DeviceEventTest, ConnectWithoutAModelNameIsIgnored)
{
    connect(kMixer, "");
    EXPECT_TRUE(controller().deviceStatusEntries().empty());
    EXPECT_FALSE(controller().isDeviceConnected(kMixer));
}

TEST_F(DeviceEventTest, ValuesOfOneAddressArriveInTheOrderSent)
{
    ParamRecorder observer;
    controller().registerParameter(kMixer, kAddress, "Level", &observer);
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i) {
        value(kMixer, ReceiveData::ValueStream + i % 4, i);
        expected.push_back("raw " + std::to_string(i % 4) + " " + std::to_string(i) + " ");
    }
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() == expected.size(); }));
    EXPECT_EQ(observer.log.calls(), expected);
}

TEST_F(DeviceEventTest, EmergencyAndItsEndReachTheObserversAndTheFlag)
{
    ParamRecorder observer;
    controller().registerParameter(kProcessor, "DZR:Any 0 0", "Level", &observer);
    feed(NormalReceiveData(kProcessor, "", ReceiveData::StatusEmergency, kProcessor, 0, "", false));
    EXPECT_TRUE(controller().isDeviceEmergency(kProcessor));
    feed(NormalReceiveData(kProcessor, "", ReceiveData::StatusNormal, kProcessor, 0, "", false));
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() == 2; }));
    EXPECT_EQ(observer.log.calls(), (std::vector<std::string>{"emergency", "emergencyCleared"}));
    EXPECT_FALSE(controller().isDeviceEmergency(kProcessor));
}

// The page build asks for the state of each device its widgets use; a
// device that has not completed its opening exchange shows offline.
TEST_F(DeviceEventTest, DeviceStateIsToldOfflineUntilTheDeviceConnects)
{
    ParamRecorder observer;
    controller().registerParameter(kMixer, kAddress, "Level", &observer);
    controller().getDeviceState(kMixer);
    // Not connected: offline. A value queued after the question shows when
    // the worker has read it.
    value(kMixer, ReceiveData::SetGetReply, 1);
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() == 2; }));
    controller().setDeviceConnected(kMixer, true);
    controller().getDeviceState(kMixer);
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() == 3; }));
    controller().setDeviceEmergency(kMixer, true);
    controller().getDeviceState(kMixer);
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() == 4; }));
    EXPECT_EQ(observer.log.calls(), (std::vector<std::string>{"offline", "raw 3 1 ", "online", "emergency"}))
        << "not connected: offline; then the state at the time the worker reads it";
}

// A page build asks for a device state while the worker is still handing
// out what the device reported before: the state is read and told on the
// worker, after those events, so a stale Online never lands after a newer
// Offline.
TEST_F(DeviceEventTest, AnAskedDeviceStateComesAfterTheEventsQueuedBeforeIt)
{
    ParamRecorder observer;
    Gate release;
    controller().setDeviceConnected(kMixer, true);
    holdWorkerInFirstValue(observer, release);
    controller().getDeviceState(kMixer);
    feed(ReceiveData(kMixer, "", ReceiveData::Disconnected, kMixer, "DZM-16"));
    controller().getDeviceState(kMixer);
    EXPECT_TRUE(observer.log.calls().empty()) << "nothing is told on the asking thread";
    release.open();
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() >= 3; }));
    // One more question answered on the worker: everything queued before it
    // has been told by then.
    const std::size_t told = observer.log.calls().size();
    controller().getDeviceState(kMixer);
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() > told; }));
    const auto calls = observer.log.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "raw 3 1 ");
    EXPECT_TRUE(std::all_of(calls.begin() + 1, calls.end(), [](const std::string& call) { return call == "offline"; }))
        << ::testing::PrintToString(calls)
        << ": both questions are answered with the state the worker reads, offline by then, never a stale online";
}

// A preset report reaches every recall widget of the device: first "@Clear",
// then the received address.
TEST_F(DeviceEventTest, PresetReportClearsThenMarksTheRecallObservers)
{
    ParamRecorder presetOne;
    ParamRecorder presetThree;
    ParamRecorder level;
    controller().registerParameter(kMixer, "@PRESET:1", "Recall", &presetOne);
    controller().registerParameter(kMixer, "@PRESET:3", "Recall", &presetThree);
    controller().registerParameter(kMixer, kAddress, "Level", &level);
    feed(NormalReceiveData(kMixer, "@PRESET:3", ReceiveData::PresetReport, kMixer, 0, "3", false));
    const std::vector<std::string> expected{"raw 1 0 @Clear", "raw 1 0 @PRESET:3"};
    ASSERT_TRUE(waitUntil([&] { return presetThree.log.calls().size() == 2; }));
    EXPECT_EQ(presetThree.log.calls(), expected);
    EXPECT_EQ(presetOne.log.calls(), expected);
    EXPECT_TRUE(level.log.calls().empty());
}

// Transport, list and conference-list events go through the worker like
// values: none of them overtakes a value the device sent before it.
class OrderedEvents;

struct OrderedEventCase
{
    const char* name;
    std::function<void(OrderedEvents&)> feedEvent;
    std::string logged;
};

class OrderedEvents : public DeviceEventTest, public ::testing::WithParamInterface<OrderedEventCase>
{
public:
    void feedRecord(const ReceiveData& record) { feed(record); }
};

TEST_P(OrderedEvents, ComeAfterTheValueSentBeforeThem)
{
    ParamRecorder observer;
    Gate release;
    holdWorkerInFirstValue(observer, release);
    GetParam().feedEvent(*this);
    EXPECT_TRUE(observer.log.calls().empty()) << "nothing is told on the receiving thread";
    release.open();
    ASSERT_TRUE(waitUntil([&] { return observer.log.calls().size() == 2; }));
    EXPECT_EQ(observer.log.calls(), (std::vector<std::string>{"raw 3 1 ", GetParam().logged}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OrderedEvents,
    ::testing::Values(
        OrderedEventCase {"Transport",
                          [](OrderedEvents& t) {
                              t.feedRecord(TransportReceiveData(
                                  kMixer, kAddress, ReceiveData::TransportState, kMixer, 2, true, false, true, false,
                                  true, false, true, false, false, false, false, false, false, true));
                          },
                          "transport 2 10101010000001"},
        OrderedEventCase {"ListInfo",
                          [](OrderedEvents& t) {
                              t.feedRecord(ListInfoReceiveData(
                                  kMixer, kAddress, ReceiveData::ListInfo, kMixer, 1, 0, 12, 0, -1, "Root", {}));
                          },
                          "listInfo 1 12 Root 0"},
        OrderedEventCase {"ConferenceList",
                          [](OrderedEvents& t) {
                              t.feedRecord(ZKListReceiveData(
                                  kMixer, kAddress, ReceiveData::ZKContactList, kMixer,
                                  {TRLN_Communications::ZKListData()}));
                          },
                          "listData 1"}),
    [](const ::testing::TestParamInfo<OrderedEventCase>& info) { return std::string(info.param.name); });

// Values that arrive while a page jump rebuilds the page are dropped; the
// rebuilt page gets fresh values afterwards.
TEST_F(DeviceEventTest, ValuesDuringAPageRebuildAreDropped)
{
    ParamRecorder observer;
    controller().registerParameter(kMixer, kAddress, "Level", &observer);
    class Rebuilder : public IFileObserver
    {
    public:
        explicit Rebuilder(QZCController& controller)
            : m_controller(controller)
        {
        }
        void pageChanged(int, int) override { m_controller.notifyParameterObservers(3, 1, "", kMixer, kAddress); }

    private:
        QZCController& m_controller;
    } rebuilder(controller());
    controller().addFileObserver(&rebuilder);
    controller().jumpToPage(1, 2);
    controller().removeFileObserver(&rebuilder);
    controller().notifyParameterObservers(3, 2, "", kMixer, kAddress);
    EXPECT_EQ(observer.log.calls(), std::vector<std::string>{"raw 3 2 "});
    EXPECT_EQ(controller().getCurrentPanelAndPage(), std::make_pair(1, 2));
}

// Events still queued when communication stops belong to that run: after a
// restart they never reach an observer.
TEST_F(DeviceEventTest, QueuedEventsOfAStoppedRunNeverReachTheNextOne)
{
    ParamRecorder holder;
    ParamRecorder counter;
    Gate inCall;
    Gate release;
    holdFirstValue(holder, inCall, release);
    controller().registerParameter(kMixer, "Hold 0 0", "Level", &holder);
    controller().registerParameter(kMixer, kAddress, "Level", &counter);
    value(kMixer, ReceiveData::SetGetReply, 1, "Hold 0 0");
    ASSERT_TRUE(inCall.wait());
    value(kMixer, ReceiveData::SetGetReply, 2);
    value(kMixer, ReceiveData::SetGetReply, 3);
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        release.open();
    });
    controller().stopCommunication();
    releaser.join();
    controller().startCommunication();
    value(kMixer, ReceiveData::SetGetReply, 4);
    ASSERT_TRUE(waitUntil([&] { return !counter.log.calls().empty(); }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(counter.log.calls(), std::vector<std::string>{"raw 3 4 "});
}

// Nothing reaches the observers of a project that is not in operation.
TEST_F(DeviceEventTest, EventsInModeNoFileAreIgnored)
{
    ParamRecorder observer;
    controller().registerParameter(kMixer, kAddress, "Level", &observer);
    controller().setMode(1);
    value(kMixer, ReceiveData::ValueStream, 5);
    connect(kMixer, "DZM-16");
    controller().setMode(3);
    controller().startCommunication();
    value(kMixer, ReceiveData::ValueStream, 6);
    ASSERT_TRUE(waitUntil([&] { return !observer.log.calls().empty(); }));
    EXPECT_EQ(observer.log.calls(), std::vector<std::string>{"raw 0 6 "});
    EXPECT_TRUE(controller().deviceStatusEntries().empty());
}

} // namespace
