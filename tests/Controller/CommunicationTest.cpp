/*
 * Checks which local addresses the controller communicates on, and how communication starts, stops
 * and copes with adapter changes and failing threads. The first two suites call
 * NetworkSettingMatch directly with plain values. The others share a fixture that holds a
 * controller with a loopback project, a network whose adapter list the test sets, and recorders
 * that log observer calls as text. Device events are handed to onDeviceManagerEvent by the test,
 * which then waits until the recorder shows them before it takes the next step. Where earlier
 * calls would blur a comparison, the log is cleared first.
 */
#include "Controller/NetworkSettingMatch.h"
#include "Platform/IPv4Address.h"
#include "Platform/ThreadLauncher.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/ThreadStackRecording.h"
#include "tests/Support/ThreadStartFailures.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ControllerTest;
using Network::AdapterEntry;
using MatchKind = NetworkSettingMatch::Test;
using TRLN_Communications::ReceiveData;

// An adapter entry is written address, mask, MAC, whereas a NetworkSetting is written address,
// MAC, mask. All of them are strings, so a swapped pair still compiles and only shows up as a
// failed match.
const AdapterEntry kEth0{"192.168.0.10", "255.255.255.0", "aa:bb:cc:dd:ee:01", "eth0", true};
const AdapterEntry kEth1{"10.0.0.5", "255.0.0.0", "aa:bb:cc:dd:ee:02", "eth1", true};

// One setting and the answer expected from each of the three match kinds when it is compared with
// kEth0.
struct MatchCase
{
    const char* name;
    NetworkSetting setting;
    bool start, selection, change;
};

class MatchTest : public ::testing::TestWithParam<MatchCase>
{
};

// Start compares address and mask, Selection compares address and MAC, and Change needs all three.
// A different MAC therefore still passes Start, and a different or empty mask still passes
// Selection. The MAC is compared as text, so the same MAC in capitals fails both kinds that look
// at it.
TEST_P(MatchTest, EachTestComparesItsFields)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(NetworkSettingMatch::matches(MatchKind::Start, c.setting, kEth0), c.start);
    EXPECT_EQ(NetworkSettingMatch::matches(MatchKind::Selection, c.setting, kEth0), c.selection);
    EXPECT_EQ(NetworkSettingMatch::matches(MatchKind::Change, c.setting, kEth0), c.change);
}

// setting (address, MAC, mask) against eth0 -> start, selection, change
INSTANTIATE_TEST_SUITE_P(
    Fields, MatchTest,
    ::testing::Values(MatchCase{"AllEqual", {"192.168.0.10", "aa:bb:cc:dd:ee:01", "255.255.255.0"}, true, true, true},
                      MatchCase{"OtherMac", {"192.168.0.10", "aa:bb:cc:dd:ee:99", "255.255.255.0"}, true, false, false},
                      MatchCase{"OtherMask", {"192.168.0.10", "aa:bb:cc:dd:ee:01", "255.255.0.0"}, false, true, false},
                      MatchCase{"MaskUnknown", {"192.168.0.10", "aa:bb:cc:dd:ee:01", ""}, false, true, false},
                      MatchCase{"OtherAddress", {"192.168.0.11", "aa:bb:cc:dd:ee:01", "255.255.255.0"}, false, false,
                                false},
                      MatchCase{"MacInOtherCase", {"192.168.0.10", "AA:BB:CC:DD:EE:01", "255.255.255.0"}, true, false,
                                false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The expected addresses and masks are parallel lists: entry i of both belongs to the same
// matching setting.
struct LocalCase
{
    const char* name;
    std::vector<NetworkSetting> settings;
    std::vector<AdapterEntry> adapters;
    std::vector<std::string> addresses; // where communication runs, with the masks below
    std::vector<std::string> masks;
};

class LocalAddressTest : public ::testing::TestWithParam<LocalCase>
{
};

TEST_P(LocalAddressTest, CommunicationRunsOnTheSettingsWithAStartMatch)
{
    const LocalCase& c = GetParam();
    const NetworkSettingMatch::LocalAddresses local = NetworkSettingMatch::localAddresses(c.settings, c.adapters);
    std::vector<std::string> addresses;
    std::vector<std::string> masks;
    // The results are numbers that have to be brought to host order before they become dotted
    // text. The loop runs over the addresses and indexes the masks with the same i, so it relies
    // on both lists having equal length.
    for (std::size_t i = 0; i < local.addresses.size(); ++i) {
        addresses.push_back(Platform::IPv4Address::toText(Platform::IPv4Address::toHostOrder(local.addresses[i])));
        masks.push_back(Platform::IPv4Address::toText(Platform::IPv4Address::toHostOrder(local.masks[i])));
    }
    EXPECT_EQ(addresses, c.addresses);
    EXPECT_EQ(masks, c.masks);
}

// The first two settings agree in every field with the adapter they are named after; no adapter in
// these tests has the address of kAbsent.
const NetworkSetting kOnEth0{"192.168.0.10", "aa:bb:cc:dd:ee:01", "255.255.255.0"};
const NetworkSetting kOnEth1{"10.0.0.5", "aa:bb:cc:dd:ee:02", "255.0.0.0"};
const NetworkSetting kAbsent{"172.16.0.1", "aa:bb:cc:dd:ee:03", "255.255.0.0"};

INSTANTIATE_TEST_SUITE_P(
    AdapterLists, LocalAddressTest,
    ::testing::Values(LocalCase{"NoAdapters", {kOnEth0}, {}, {}, {}},
                      LocalCase{"AddressThePcDoesNotHave", {kAbsent}, {kEth0, kEth1}, {}, {}},
                      LocalCase{"OnlyTheSecondSettingMatches", {kAbsent, kOnEth1}, {kEth0, kEth1}, {"10.0.0.5"},
                                {"255.0.0.0"}},
                      LocalCase{"BothInSettingOrder", {kOnEth1, kOnEth0}, {kEth0, kEth1}, {"10.0.0.5", "192.168.0.10"},
                                {"255.0.0.0", "255.255.255.0"}},
                      LocalCase{"UnknownMaskIsSkipped", {{"192.168.0.10", "aa:bb:cc:dd:ee:01", ""}}, {kEth0}, {}, {}},
                      LocalCase{"EmptyAddressIsSkipped", {{"", "", "255.255.255.0"}}, {{"", "255.255.255.0", "", "x", true}},
                                {}, {}},
                      LocalCase{"MacIsNotPartOfTheStartMatch", {{"192.168.0.10", "00:00:00:00:00:00", "255.255.255.0"}},
                                {kEth0}, {"192.168.0.10"}, {"255.255.255.0"}}),
    [](const ::testing::TestParamInfo<LocalCase>& info) { return std::string(info.param.name); });

// The recorders are declared after the rig and so are destroyed before it. The destructor body
// runs earlier still and takes them off the controller, which would otherwise outlive them with
// dangling observer pointers.
class CommunicationTest : public ::testing::Test
{
protected:
    CommunicationTest()
    {
        controller().replaceProject(loopbackProject({{0x7F0A0B01u, "DZM-16"}, {0x7F0A0B02u, "DZR-8"}}), "/tmp/c.kqzc",
                                    1);
        controller().addGlobalObserver(&global);
        controller().addDiscoveryObserver(&discovery);
    }
    ~CommunicationTest() override
    {
        controller().removeGlobalObserver(&global);
        controller().removeDiscoveryObserver(&discovery);
    }
    QZCController& controller() { return *m_rig.controller; }
    // Looks the settings up through the current project on each call, so nothing is held across a
    // project replacement.
    ProjectGlobal& settings() { return *controller().project()->Config->Global; }

    Rig m_rig;
    GlobalRecorder global;
    DiscoveryRecorder discovery;
};

TEST_F(CommunicationTest, NothingStartsWithoutAMatchingAdapter)
{
    // The list is readable but holds no adapter for the loopback setting of the project.
    m_rig.network->setAdapters({kEth0});
    controller().startCommunication();
    EXPECT_FALSE(controller().isCommunicating());

    // Now a matching adapter is present, so only the failing list can be what prevents the start.
    m_rig.network->setAdapters({loopbackAdapter()});
    m_rig.network->listFails = true;
    controller().startCommunication();
    EXPECT_FALSE(controller().isCommunicating()) << "an adapter list that cannot be read counts as empty";
}

// Termination reports every connected device lost, in connect order, before
// it returns, and tells their observers they are offline.
TEST_F(CommunicationTest, TerminationReportsEveryConnectedDeviceLostAndOffline)
{
    controller().setMode(3);
    controller().startCommunication();
    ASSERT_TRUE(controller().isCommunicating());
    ParamRecorder observer;
    controller().registerParameter(0x7F0A0B02u, "A 0 0", "Level", &observer);
    // Connects the devices in the reverse of their project order, so that the expected lost
    // reports below can tell connect order from project or id order.
    for (std::uint32_t id : {0x7F0A0B02u, 0x7F0A0B01u}) {
        ReceiveData connected(id, "", ReceiveData::Connected, id, id == 0x7F0A0B01u ? "DZM-16" : "DZR-8");
        controller().onDeviceManagerEvent(&connected);
    }
    // Both connect reports have to be in before the log is cleared; one arriving later would mix
    // with the lost reports.
    ASSERT_TRUE(waitUntil([&] { return discovery.log.calls().size() == 2; }));
    discovery.log.clear();

    controller().terminateCommunication(false);
    EXPECT_FALSE(controller().isCommunicating());
    EXPECT_EQ(discovery.log.calls(), (std::vector<std::string>{"lost " + std::to_string(0x7F0A0B02u) + " DZR-8",
                                                               "lost " + std::to_string(0x7F0A0B01u) + " DZM-16"}));
    EXPECT_EQ(observer.log.calls().back(), "offline");
    EXPECT_TRUE(controller().deviceStatusEntries().empty());
    EXPECT_FALSE(controller().isDeviceConnected(0x7F0A0B01u));
}

TEST_F(CommunicationTest, RetryStopsAndStartsAgain)
{
    controller().setMode(3);
    controller().startCommunication();
    ReceiveData connected(0x7F0A0B01u, "", ReceiveData::Connected, 0x7F0A0B01u, "DZM-16");
    controller().onDeviceManagerEvent(&connected);
    ASSERT_TRUE(waitUntil([&] { return discovery.log.calls().size() == 1; }));
    // The lost report and the new start are both checked without waiting, so retryConnection has
    // to finish both before it returns.
    controller().retryConnection();
    EXPECT_EQ(discovery.log.count("lost " + std::to_string(0x7F0A0B01u) + " DZM-16"), 1u);
    EXPECT_TRUE(controller().isCommunicating());
}

// One adapter change and its outcome. Judging by the rows, mode 3 retries only while an adapter
// still matches the setting in address, MAC and mask, and otherwise asks for the network settings
// and stops; mode 4 retries either way.
struct ChangeCase
{
    const char* name;
    int mode;
    bool exitAfterClose;
    std::vector<AdapterEntry> adaptersAfter;
    const char* expectedCall; // empty: nothing
    bool communicatingAfter;
};

// CommunicationTest already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class NetworkChangeTest : public CommunicationTest, public ::testing::WithParamInterface<ChangeCase>
{
};

// An address change of the PC is handled on the controller's own thread;
// the project's network settings are never touched by it.
TEST_P(NetworkChangeTest, RetriesOrAsksButKeepsTheSettings)
{
    const ChangeCase& c = GetParam();
    controller().setMode(c.mode);
    controller().startCommunication();
    ASSERT_TRUE(controller().isCommunicating());
    controller().setExitAfterClose(c.exitAfterClose);
    // A copy, not a reference, so that a change made to the project's list would show in the
    // comparison at the end.
    const std::vector<std::string> before = settings().IPAddress;
    // Calls made while communication started must not count as reactions to the change.
    global.log.clear();

    m_rig.network->setAdapters(c.adaptersAfter);
    m_rig.network->reportChange();
    EXPECT_TRUE(global.log.calls().empty()) << "nothing runs on the watcher thread";
    // The call must arrive on the test's own thread, which is possible only while that thread is
    // inside waitUntil. This is why the log could still be checked as empty right after
    // reportChange.
    if (*c.expectedCall) {
        ASSERT_TRUE(waitUntil([&] { return global.log.count(c.expectedCall) == 1; }));
        EXPECT_EQ(global.threadOfLastCall, std::this_thread::get_id());
    } else {
        // The condition never holds, so this waits the full 30 ms and gives a deferred reaction
        // time to show itself before the log is checked for being empty.
        waitUntil([] { return false; }, 30ms);
        EXPECT_TRUE(global.log.calls().empty());
    }
    EXPECT_EQ(settings().IPAddress, before);
    EXPECT_EQ(settings().MACAddress, std::vector<std::string>{"00:00:00:00:00:00"});
    EXPECT_FALSE(controller().isModified());
    EXPECT_EQ(controller().isCommunicating(), c.communicatingAfter);
}

const AdapterEntry kLoopbackOtherMask{"127.0.0.1", "255.255.0.0", "00:00:00:00:00:00", "lo", true};

// name, mode, exit after close, adapters after the change -> call, communicating
INSTANTIATE_TEST_SUITE_P(
    Changes, NetworkChangeTest,
    ::testing::Values(ChangeCase{"WindowStillMatching", 3, false, {kEth0, loopbackAdapter()}, "retryConnectionNetwork", true},
                      ChangeCase{"WindowCardGone", 3, false, {kEth0}, "showNetworkSetting", false},
                      ChangeCase{"WindowMaskChanged", 3, false, {kLoopbackOtherMask}, "showNetworkSetting", false},
                      ChangeCase{"FullScreenAlwaysRetries", 4, false, {kEth0}, "retryConnectionNetwork", true},
                      ChangeCase{"ProjectFromMemoryIgnoresChanges", 3, true, {kEth0}, "", true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A failed lookup stores nothing, so a later call can still succeed. Once found, the mask is
// answered from the settings even when no adapter is left. Index 1 lies past the single setting
// and gives an empty text.
TEST_F(CommunicationTest, SubnetOfASettingIsFoundOnceAndKept)
{
    m_rig.network->setAdapters({kEth0});
    EXPECT_EQ(controller().getNetworkSubnetText(0), "") << "no adapter with the setting's address and MAC";
    EXPECT_TRUE(settings().Subnet.empty());
    m_rig.network->setAdapters({loopbackAdapter()});
    EXPECT_EQ(controller().getNetworkSubnetText(0), "255.0.0.0");
    m_rig.network->setAdapters({});
    EXPECT_EQ(controller().getNetworkSubnetText(0), "255.0.0.0");
    EXPECT_EQ(controller().getNetworkSubnetText(1), "");
}

TEST_F(CommunicationTest, SubnetOfTheSingleInterfaceIsFoundOnceAndKept)
{
    EXPECT_EQ(controller().getNetworkInterfaceSubnetText(), "") << "no interface setting";
    // Address and MAC must both match before a mask is taken. The wrong MAC is tried first, and
    // its failure must not be remembered, or the corrected MAC below would still give an empty
    // text.
    settings().InterfaceIPAddress = "127.0.0.1";
    settings().InterfaceMACAddress = "aa:bb:cc:dd:ee:ff";
    EXPECT_EQ(controller().getNetworkInterfaceSubnetText(), "") << "the address matches, the MAC does not";
    settings().InterfaceMACAddress = "00:00:00:00:00:00";
    EXPECT_EQ(controller().getNetworkInterfaceSubnetText(), "255.0.0.0");
    m_rig.network->setAdapters({});
    EXPECT_EQ(controller().getNetworkInterfaceSubnetText(), "255.0.0.0") << "kept";
}

TEST_F(CommunicationTest, NewSettingIsAppendedBesideTheOthersAndCommunicationRestarts)
{
    controller().setMode(3);
    // The arguments run address, mask, MAC, unlike the fields of a NetworkSetting.
    controller().setCommunicationSettings(0, "10.0.0.5", "255.0.0.0", "aa:bb:cc:dd:ee:02");
    EXPECT_EQ(settings().IPAddress, (std::vector<std::string>{"127.0.0.1", "10.0.0.5"}));
    EXPECT_EQ(settings().MACAddress, (std::vector<std::string>{"00:00:00:00:00:00", "aa:bb:cc:dd:ee:02"}));
    EXPECT_EQ(settings().Subnet, (std::vector<std::string>{"255.0.0.0", "255.0.0.0"}));
    EXPECT_TRUE(controller().isModified());
    EXPECT_TRUE(controller().isCommunicating());
}

// After a termination a late request to remove a lost device only drops its
// status entry: nothing resumes discovery for the ended communication.
TEST_F(CommunicationTest, RemovingALostDeviceAfterTerminationLeavesCommunicationOff)
{
    controller().setMode(3);
    controller().startCommunication();
    // The removal is requested from inside the lost report, that is, while setMode below is still
    // ending communication.
    discovery.onLost = [this](std::uint32_t id) { controller().removeLostDevice(id); };
    ReceiveData connected(0x7F0A0B01u, "", ReceiveData::Connected, 0x7F0A0B01u, "DZM-16");
    controller().onDeviceManagerEvent(&connected);
    ASSERT_TRUE(waitUntil([&] { return discovery.log.calls().size() == 1; }));
    controller().setMode(1);
    // One connect report and one lost report. No wait is needed, because the lost report is made
    // before setMode returns.
    EXPECT_EQ(discovery.log.calls().size(), 2u);
    EXPECT_FALSE(controller().isCommunicating());
    EXPECT_TRUE(controller().deviceStatusEntries().empty());
}

// The warnings this process writes to its log while it lives.
class WarningLines
{
public:
    WarningLines()
    {
        // The pointer is set before the handler goes in, and the destructor takes the handler out
        // before clearing it, so an installed handler finds its list.
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&record);
    }
    ~WarningLines()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    WarningLines(const WarningLines&) = delete;
    WarningLines& operator=(const WarningLines&) = delete;

    int count(const QString& text) const
    {
        // Counts the lines that contain the text, so a line that repeats it still counts once.
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                              [&](const QString& line) { return line.contains(text); }));
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Messages of other types are dropped, and nothing is passed on to the previous handler
        // while this one is installed.
        if (s_lines && type == QtWarningMsg)
            s_lines->append(message);
    }

    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// Names the thread start that fails by the number of starts that go through before it: 0 hits the
// worker, 1 lets the worker run and hits the first thread of discovery.
struct StartFailureCase
{
    const char* name;
    // The thread starts of startCommunication that succeed before the one
    // that fails: the worker's is the first, discovery's follow.
    int startsBefore;
    bool communicatingAfter;
    const char* warning;
};

void PrintTo(const StartFailureCase& row, std::ostream* out)
{
    *out << row.name;
}

class CommunicationStartFailureTest : public CommunicationTest,
                                      public ::testing::WithParamInterface<StartFailureCase>
{
};

// A thread that cannot be started ends only what needed it: the start says
// so in the log and in its answer, the devices show offline, and the next
// start, with threads to be had, runs.
TEST_P(CommunicationStartFailureTest, TheStartSaysItCouldNotAndTheNextOneRuns)
{
    const StartFailureCase& c = GetParam();
    controller().setMode(3);
    WarningLines warnings;
    {
        // The inner scope ends the seeded failures before the second start below, which needs its
        // threads.
        SeededThreadFailures failing(1, c.startsBefore);
        EXPECT_FALSE(controller().startCommunication());
        EXPECT_EQ(ThreadStartFailures::failed(), 1);
    }
    // The answer of startCommunication and this state can differ: when only discovery fails, the
    // start returns false although communication is on.
    EXPECT_EQ(controller().isCommunicating(), c.communicatingAfter);
    EXPECT_EQ(warnings.count(QString::fromLatin1(c.warning)), 1);
    EXPECT_FALSE(controller().isDeviceConnected(0x7F0A0B01u));
    EXPECT_TRUE(controller().deviceStatusEntries().empty());

    // In the discovery row communication is still running, so it is ended first to make the next
    // call a full start.
    controller().terminateCommunication(false);
    EXPECT_TRUE(controller().startCommunication());
    EXPECT_TRUE(controller().isCommunicating());
}

INSTANTIATE_TEST_SUITE_P(
    EachThread, CommunicationStartFailureTest,
    ::testing::Values(StartFailureCase{"Worker", 0, false, "Communication could not start"},
                      StartFailureCase{"Discovery", 1, true, "Device discovery could not start"}),
    [](const ::testing::TestParamInfo<StartFailureCase>& info) { return std::string(info.param.name); });

// The worker and every part of discovery run on the launcher's small stack.
TEST_F(CommunicationTest, ItsThreadsRunOnTheLaunchersStack)
{
    // The worker's thread, then two for each part of discovery (SDP, the
    // manual-IP detector, KSDP); devices' threads start later, elsewhere.
    const std::size_t threads = 7;
    controller().setMode(3);
    // Has to exist before the start, or the first threads would be missing from the recording.
    ThreadStackRecording recording;
    ASSERT_TRUE(controller().startCommunication());
    const std::vector<std::size_t> stacks = recording.waitFor(threads, std::chrono::seconds(10));
    EXPECT_EQ(stacks.size(), threads) << "threads started";
    // The requested size goes through grantedFor first, since the stack a thread really gets may
    // differ from the one asked for.
    for (const std::size_t bytes : stacks)
        EXPECT_EQ(bytes, ThreadStackRecording::grantedFor(Platform::ThreadLauncher::kStackBytes));
    controller().terminateCommunication(false);
}

} // namespace
