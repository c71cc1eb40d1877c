#include "Controller/Communications/DAZ/DAZCommunication.h"
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/DAZ/DAZParser.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/DazProtocolPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/RecordingDeviceDelegate.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::DAZParser;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::ProtocolTimeouts;

using Record = RecordingDeviceDelegate::Record;

class DAZDeviceTest : public ::testing::Test
{
protected:
    void startSimulator(devsim::FaultMode fault = devsim::FaultMode::None, const std::string& runMode = "normal")
    {
        devsim::SimulatorOptions options;
        options.address = m_address;
        options.productName = "DZM-16";
        options.runMode = runMode;
        options.fault = fault;
        m_simulator = std::make_unique<devsim::DeviceSimulator>(options);
        ASSERT_TRUE(m_simulator->start()) << m_simulator->lastError();
    }

    std::unique_ptr<DAZDevice> makeDevice(const std::string& checkModelName = "DZM-16", bool recallt = false)
    {
        return std::make_unique<DAZDevice>(&m_delegate, hostOrderAddress(m_address), 0x10002u, "DZM-16",
                                           checkModelName, recallt);
    }

    std::unique_ptr<DAZDevice> connectedDevice()
    {
        auto device = makeDevice();
        EXPECT_TRUE(device->initialize());
        device->start();
        EXPECT_TRUE(m_delegate.waitForKind(ReceiveData::Connected, 5s));
        return device;
    }

    std::string m_address = randomLoopbackAddress();
    std::unique_ptr<devsim::DeviceSimulator> m_simulator;
    RecordingDeviceDelegate m_delegate;
};

TEST_F(DAZDeviceTest, OpeningExchangeConnectsAndKeepsAlive)
{
    startSimulator();
    auto device = makeDevice("DZM-16", true);
    ASSERT_TRUE(device->initialize());
    device->start();
    ASSERT_TRUE(m_delegate.waitForKind(ReceiveData::Connected, 5s));
    EXPECT_TRUE(device->isConnected());
    const std::vector<std::string> expected = {"devstatus runmode", "devinfo productname", "scpmode encoding utf8",
                                               "scpmode keepalive 10000", "scpmode valuetype raw",
                                               "scpmode sstype text"};
    // The keep-alive (an empty line) follows the opening lines.
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
        std::this_thread::sleep_for(5ms);
        lines = m_simulator->receivedLines();
    } while ((lines.size() <= expected.size() || std::find(lines.begin() + 6, lines.end(), std::string()) == lines.end())
             && std::chrono::steady_clock::now() < deadline);
    ASSERT_GT(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), expected);
    EXPECT_NE(std::find(lines.begin() + 6, lines.end(), std::string()), lines.end()) << "a keep-alive line follows";
    device.reset();
    EXPECT_EQ(m_delegate.count(ReceiveData::Connected), 1);
    EXPECT_EQ(m_delegate.count(ReceiveData::Disconnected), 0) << "terminating is not losing the device";
}

TEST_F(DAZDeviceTest, AFastDeviceConnectsEveryTime)
{
    startSimulator();
    for (int attempt = 0; attempt < 100; ++attempt) {
        RecordingDeviceDelegate delegate;
        const auto device =
            std::make_unique<DAZDevice>(&delegate, hostOrderAddress(m_address), 0x10002u, "DZM-16", "DZM-16", false);
        ASSERT_TRUE(device->initialize()) << attempt;
        device->start();
        ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s)) << "attempt " << attempt;
        device->terminate();
        EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 0) << attempt;
    }
}

struct UnacceptableDevice
{
    const char* name;
    devsim::FaultMode fault;
    const char* runMode;
    const char* checkModelName;
};

void PrintTo(const UnacceptableDevice& device, std::ostream* out)
{
    *out << device.name;
}

class UnacceptableDeviceTest : public DAZDeviceTest, public ::testing::WithParamInterface<UnacceptableDevice>
{
};

TEST_P(UnacceptableDeviceTest, IsLostAfterTheTimeout)
{
    const UnacceptableDevice& c = GetParam();
    startSimulator(c.fault, c.runMode);
    const auto device =
        std::make_unique<DAZDevice>(&m_delegate, hostOrderAddress(m_address), 7, "DZM-16", c.checkModelName, false);
    ProtocolTimeouts timeouts;
    timeouts.opening = 300ms;
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    device->start();
    EXPECT_TRUE(m_delegate.waitForKind(ReceiveData::Disconnected, 8s));
    EXPECT_EQ(m_delegate.count(ReceiveData::Connected), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, UnacceptableDeviceTest,
                         ::testing::Values(UnacceptableDevice{"ForeignProduct", devsim::FaultMode::None, "normal", "OTHER-1"},
                                           UnacceptableDevice{"EmergencyRunMode", devsim::FaultMode::None, "emergency",
                                                              "DZM-16"},
                                           UnacceptableDevice{"Silence", devsim::FaultMode::Silence, "normal", "DZM-16"},
                                           UnacceptableDevice{"Garbage", devsim::FaultMode::Garbage, "normal", "DZM-16"}),
                         [](const ::testing::TestParamInfo<UnacceptableDevice>& info) { return info.param.name; });

TEST_F(DAZDeviceTest, BrokenConnectionsAreReportedLost)
{
    for (devsim::FaultMode fault : {devsim::FaultMode::CloseAfterFirstLine, devsim::FaultMode::CloseOnAccept,
                                    devsim::FaultMode::Overlong}) {
        m_address = randomLoopbackAddress();
        startSimulator(fault);
        RecordingDeviceDelegate delegate;
        const auto device =
            std::make_unique<DAZDevice>(&delegate, hostOrderAddress(m_address), 7, "DZM-16", "DZM-16", false);
        if (device->initialize()) {
            device->start();
            EXPECT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 8s)) << static_cast<int>(fault);
        }
        m_simulator->stop();
    }

    m_address = randomLoopbackAddress();
    startSimulator(devsim::FaultMode::Refuse);
    auto device = makeDevice();
    EXPECT_FALSE(device->initialize()) << "nothing listens";
}

TEST_F(DAZDeviceTest, RequestsBecomeCommandLines)
{
    startSimulator();
    auto device = connectedDevice();
    const struct
    {
        int type;
        const char* address;
        const char* value;
        const char* line;
    } cases[] = {
        {DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level 0 0", "-1000",
         "set MIXER:Current/InCh/Fader/Level 0 0 -1000"},
        {DAZDevice::GetParameter, "MIXER:Current/InCh/Fader/On 3 0", "", "gett MIXER:Current/InCh/Fader/On 3 0"},
        {DAZDevice::PresetRecall, "@PRESET:4", "", "ssrecall @PRESET:4"},
        {DAZDevice::SceneRecall, "@SCENE:MIXER:Lib/Scene 3", "", "ssrecall_ex MIXER:Lib/Scene 3"},
        {DAZDevice::TextSceneRecall, "@SCENE:MIXER:Lib/Scene 7", "7 \"q\"", "ssrecallt_ex MIXER:Lib/Scene \"7 \\\"q\\\"\""},
        {DAZDevice::PresetQuery, "", "", "sscurrent"},
        {DAZDevice::SceneQuery, "", "", "sscurrent_ex scene"},
        {DAZDevice::TextSceneQuery, "", "", "sscurrentt_ex scene"},
        {DAZDevice::SceneUpdate, "@SCENE:MIXER:Lib/Scene 9", "", "ssupdate_ex MIXER:Lib/Scene 9"},
    };
    for (const auto& c : cases) {
        device->sendRequest(c.type, c.address, c.value);
        EXPECT_TRUE(m_simulator->waitForLine(c.line, 3s)) << c.line;
    }
    EXPECT_TRUE(m_simulator->waitForLine("get MIXER:Current/InCh/Fader/On 3 0", 1s));

    std::string command;
    EXPECT_FALSE(device->makeCommand(DAZDevice::SetParameter, "A:B 0 0\nset X", "1", command)) << "line break refused";
    EXPECT_FALSE(device->makeCommand(DAZDevice::GetParameter, "@PRESET:1", "", command)) << "prefixed get sends nothing";
    EXPECT_FALSE(device->makeCommand(11, "A", "1", command));
}

// Set values as the device's line grammar must read them back: a value that
// is empty or holds a blank, quote or backslash goes out quoted and escaped.
TEST(DAZDeviceCommands, SetValuesAreQuotedWhereTheGrammarNeedsIt)
{
    const auto device = std::make_unique<DAZDevice>(nullptr, 0x7F000001, 1, "DZM-16", "DZM-16", false);
    const struct
    {
        const char* value;
        const char* written;
    } cases[] = {
        {"-1000", "-1000"},
        {"ON", "ON"},
        {"hello world", "\"hello world\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"tab\there", "\"tab\there\""},
        {" lead", "\" lead\""},
        {"\"", "\"\\\"\""},
    };
    for (const auto& c : cases) {
        std::string command;
        ASSERT_TRUE(device->makeCommand(DAZDevice::SetParameter, "A:Name 0 0", c.value, command)) << c.value;
        EXPECT_EQ(command, std::string("set A:Name 0 0 ") + c.written + "\n") << c.value;

        // What the device reads back is the value itself, as one argument.
        DAZParser echo;
        ASSERT_TRUE(echo.analyse(("OK " + command.substr(0, command.size() - 1)).c_str())) << command;
        ASSERT_NE(echo.getAddrParamToStringAt(0), nullptr) << command;
        EXPECT_STREQ(echo.getAddrParamToStringAt(0), c.value);
        EXPECT_EQ(echo.getAddrParamToStringAt(1), nullptr) << command;
    }
}

TEST(DAZDeviceCommands, AnEmptyAddressSendsNothing)
{
    const auto device = std::make_unique<DAZDevice>(nullptr, 0x7F000001, 1, "DZM-16", "DZM-16", false);
    const struct
    {
        int type;
        const char* address; // empty once its key prefix is gone or it is cut at its first blank
    } cases[] = {
        {DAZDevice::SetParameter, ""},        {DAZDevice::SetParameter, "  "},
        {DAZDevice::GetParameter, ""},        {DAZDevice::GetParameter, " "},
        {DAZDevice::PresetRecall, ""},        {DAZDevice::SceneRecall, ""},
        {DAZDevice::SceneRecall, "@SCENE:"},  {DAZDevice::SceneRecall, "@SCENE: "},
        {DAZDevice::TextSceneRecall, ""},     {DAZDevice::TextSceneRecall, "@SCENE: 3"},
        {DAZDevice::SceneUpdate, ""},         {DAZDevice::SceneUpdate, "@SCENE:"},
    };
    for (const auto& c : cases) {
        std::string command;
        EXPECT_FALSE(device->makeCommand(c.type, c.address, "1", command)) << c.type << " '" << c.address << "'";
    }
    std::string command;
    EXPECT_TRUE(device->makeCommand(DAZDevice::PresetQuery, "", "", command)) << "queries carry no address";
}

TEST_F(DAZDeviceTest, NotificationsBecomeRecords)
{
    startSimulator();
    auto device = connectedDevice();
    const struct
    {
        const char* line;
        Record expected;
    } cases[] = {
        {"NOTIFY set A:B/C 3 0 120 \"a b\"", {ReceiveData::SetGetReply, "A:B/C 3 0", 120, "a b", false}},
        {"NOTIFY setn A:D 0 0 -5 \"x\"", {ReceiveData::ValueStream, "A:D 0 0", -5, "x", false}},
        // Replies to the current-preset and scene queries change no value,
        // so they ask for no refresh; notifications of a recall do.
        {"OK sscurrent 4", {ReceiveData::PresetReport, "@PRESET:4", 0, "4", false}},
        {"OK sscurrent_ex MIXER:Lib/Scene 6", {ReceiveData::SceneReport, "@SCENE:MIXER:Lib/Scene 6", 0,
                                                 "@SCENE:MIXER:Lib/Scene 6", false}},
        {"NOTIFY sscurrent 5", {ReceiveData::PresetReport, "@PRESET:5", 0, "5", true}},
        {"NOTIFY sscurrent_ex MIXER:Lib/Scene 7", {ReceiveData::SceneReport, "@SCENE:MIXER:Lib/Scene 7", 0,
                                                     "@SCENE:MIXER:Lib/Scene 7", true}},
        {"NOTIFY mtr A:M level 1a ff", {ReceiveData::ValueStream, "@SCPMTR:A:M 1", 255, "", false}},
        {"NOTIFY devstatus runmode emergency", {ReceiveData::StatusEmergency, "", 0, "", false}},
        // Text values: the record carries the text; a number field reads the
        // number the text begins with, 0 when there is none.
        {"OK set A:Name 0 0 \"hello world\"", {ReceiveData::SetGetReply, "A:Name 0 0", 0, "hello world", false}},
        {"OK get A:Name 1 0 plain", {ReceiveData::SetGetReply, "A:Name 1 0", 0, "plain", false}},
        {"NOTIFY set A:Name 2 0 \"x y\"", {ReceiveData::SetGetReply, "A:Name 2 0", 0, "x y", false}},
        {"NOTIFY set A:Name 3 0 \"\"", {ReceiveData::SetGetReply, "A:Name 3 0", 0, "", false}},
        {"OK set A:Gain 0 0 12dB", {ReceiveData::SetGetReply, "A:Gain 0 0", 12, "12dB", false}},
        {"OK set A:Gain 1 0 -7", {ReceiveData::SetGetReply, "A:Gain 1 0", -7, "", false}},
        {"NOTIFY setn A:D 1 0 \"5 dB\" \"five\"", {ReceiveData::ValueStream, "A:D 1 0", 5, "five", false}},
        {"OK getn A:D 2 0 x", {ReceiveData::GetNReply, "A:D 2 0", 0, "", false}},
    };
    for (const auto& c : cases) {
        m_simulator->notify(c.line);
        Record found{};
        EXPECT_TRUE(m_delegate.waitFor(
            [&](const Record& r) {
                return r.kind == c.expected.kind && r.address == c.expected.address && r.value == c.expected.value;
            },
            3s, &found))
            << c.line;
        EXPECT_EQ(found.text, c.expected.text) << c.line;
        EXPECT_EQ(found.flag, c.expected.flag) << c.line;
    }

    // A number beyond 32 bits still drops its record.
    m_simulator->notify("NOTIFY set A:Big 0 0 99999999999 \"x\"");
    m_simulator->notify("NOTIFY set A:After 0 0 1");
    ASSERT_TRUE(m_delegate.waitFor([](const Record& r) { return r.address == "A:After 0 0"; }, 3s));
    EXPECT_FALSE(m_delegate.waitFor([](const Record& r) { return r.address == "A:Big 0 0"; }, 0ms));

    device->sendRequest(DAZDevice::PresetQuery, "GET_PRESET_WITHOUT_SEND", "");
    EXPECT_TRUE(m_delegate.waitFor(
        [](const Record& r) { return r.kind == ReceiveData::PresetReport && !r.flag && r.address == "@PRESET:5"; },
        1s));
}

TEST_F(DAZDeviceTest, MetersAreStartedByTheKeepAlive)
{
    startSimulator();
    auto device = connectedDevice();
    device->sendRequest(DAZDevice::GetParameter, "@SCPMTR:A:Meter 0", "");
    device->sendRequest(DAZDevice::GetParameter, "@SCPMTR:A:Meter 1", "");
    EXPECT_EQ(device->meterAddresses(), std::vector<std::string>{"A:Meter"});
    device->sendRequest(DAZDevice::RefreshMeters, "", "");
    EXPECT_TRUE(m_simulator->waitForLine("mtrstart A:Meter 50", 3s));
    device->sendRequest(DAZDevice::StopMeters, "", "");
    EXPECT_TRUE(device->meterAddresses().empty());
}

// A device that completes the opening exchange, then falls silent while
// keeping the connection open.
TEST(DAZDeviceSilence, AConnectedDeviceThatFallsSilentIsLost)
{
    DazPeer peer;
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    peer.answerOpening();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));
    EXPECT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 15s)) << "ten seconds without a line";
}

// The steady clock moved on by what the test adds.
class MovedClock
{
public:
    ProtocolTimeouts::Clock::time_point now() const
    {
        return ProtocolTimeouts::Clock::now() + std::chrono::milliseconds(m_offsetMs.load());
    }
    void advance(std::chrono::milliseconds span) { m_offsetMs += span.count(); }
    // The protocol's time limits, measured with this clock.
    ProtocolTimeouts timeouts()
    {
        ProtocolTimeouts timeouts;
        timeouts.now = [this] { return now(); };
        return timeouts;
    }

private:
    std::atomic<std::int64_t> m_offsetMs{0};
};

// A clock that stands still but for what the test moves it on by: the
// device's time limits pass when the test says so, however long a run
// takes. Counts how often it is read.
class StoppedClock
{
public:
    ProtocolTimeouts::Clock::time_point now() const
    {
        ++m_reads;
        return m_start + std::chrono::milliseconds(m_offsetMs.load());
    }
    void advance(std::chrono::milliseconds span) { m_offsetMs += span.count(); }
    std::uint64_t reads() const { return m_reads; }
    // The protocol's time limits, measured with this clock.
    ProtocolTimeouts timeouts()
    {
        ProtocolTimeouts timeouts;
        timeouts.now = [this] { return now(); };
        return timeouts;
    }

private:
    const ProtocolTimeouts::Clock::time_point m_start = ProtocolTimeouts::Clock::now();
    std::atomic<std::int64_t> m_offsetMs{0};
    mutable std::atomic<std::uint64_t> m_reads{0};
};

// Waits (at most ten seconds) until `done` holds.
bool eventually(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The silence limit passes on the link's clock, not with the receive
// thread's wait, which runs on the system's clock: with the link's clock a
// millisecond short of the limit, the device stays connected however often
// that wait ends, and is lost once the clock has passed the limit.
TEST(DAZDeviceSilence, PassesOnlyWhenTheLinksClockHasPassedTheLimit)
{
    DazPeer peer;
    StoppedClock clock;
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
    const ProtocolTimeouts timeouts = clock.timeouts();
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    peer.answerOpening();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));

    clock.advance(timeouts.silence - 1ms);
    // A line that is no answer wakes the receive thread, which then waits
    // with a millisecond left; each time that wait ends it reads the clock.
    const std::uint64_t reads = clock.reads();
    peer.send("\n");
    ASSERT_TRUE(eventually([&] {
        return clock.reads() >= reads + 100 || delegate.count(ReceiveData::Disconnected) > 0;
    }));
    EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 0) << "lost before the limit had passed on its clock";
    clock.advance(1ms);
    EXPECT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 10s)) << "the limit has passed";
}

// Handling one line took longer than the whole silence limit, as on a
// loaded machine: the limit counts from the device's last answer, so the
// device is lost as soon as the handling ends, not a whole limit later.
TEST(DAZDeviceSilence, TheLimitCountsFromTheLastAnswerHoweverLongItsHandlingTook)
{
    class SlowDelegate : public RecordingDeviceDelegate
    {
    public:
        explicit SlowDelegate(MovedClock& clock) : m_clock(clock) {}
        void messageReceived(ReceiveData* data) override
        {
            if (data->address == "A:Slow 0 0")
                m_clock.advance(2min);
            RecordingDeviceDelegate::messageReceived(data);
        }

    private:
        MovedClock& m_clock;
    };
    DazPeer peer;
    MovedClock clock;
    SlowDelegate delegate(clock);
    const auto device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
    ProtocolTimeouts timeouts;
    timeouts.silence = 1min;
    timeouts.now = [&clock] { return clock.now(); };
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    peer.answerOpening();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));
    peer.send("NOTIFY set A:Slow 0 0 1\n");
    EXPECT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 5s)) << "the limit ran out while the line was handled";
}

// A connected device whose clock the test moves on by 3 s before each line
// the device sends: only a line the protocol defines is an answer, and
// bytes that are none keep no link alive.
struct LineCase
{
    const char* name;
    const char* line;
    bool lost;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class DAZDeviceLinesAfterOpening : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(DAZDeviceLinesAfterOpening, KeepTheLinkOnlyWhenTheyAreAnswers)
{
    const LineCase& c = GetParam();
    DazPeer peer;
    MovedClock clock;
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
    device->setProtocolTimeouts(clock.timeouts());
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    peer.answerOpening();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));

    constexpr int kLines = 5; // 15 s, beyond the silence limit of 10 s
    const auto replies = [](int count) {
        return [count](const std::vector<Record>& records) {
            return std::count_if(records.begin(), records.end(),
                                 [](const Record& r) { return r.kind == ReceiveData::SetGetReply; })
                   == count;
        };
    };
    for (int i = 0; i < kLines; ++i) {
        clock.advance(3s);
        if (!peer.trySend(c.line))
            break; // lost already
        // An answer is taken before the clock moves on: the silence is
        // measured from the last line the device read, not from one still
        // on its way.
        if (!c.lost) {
            ASSERT_TRUE(delegate.waitFor(replies(i + 1), 5s)) << "line " << i + 1 << " not taken";
        }
    }
    if (c.lost) {
        EXPECT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 5s)) << "no answer for " << kLines * 3 << " s";
        return;
    }
    EXPECT_TRUE(delegate.waitFor(replies(kLines), 5s));
    EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DAZDeviceLinesAfterOpening,
                         ::testing::Values(LineCase{"EmptyLines", "\n", true},
                                           LineCase{"LinesNoParserReads", "what is this\n", true},
                                           LineCase{"Notifications", "NOTIFY set A:B 0 0 1\n", false}),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The answer to a keep-alive comes back while the sender may still hold the
// device's communication lock (or be stalled on a device that does not read
// under it): analysing it never waits for that lock.
// A device whose communication lock the test can hold, as a sender does.
class HeldDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    std::recursive_mutex& lock() { return commLock; }
};

TEST(DAZDeviceAnswers, AreAnalysedWhileTheSenderHoldsTheCommunicationLock)
{
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<HeldDevice>(&delegate, 0x7F0A0B0C, 0x10002u, "DZM-16", "DZM-16", false);
    for (const std::string& reply : DazPeer::openingReplies())
        device->dataReceived(reply.data(), reply.size());
    ASSERT_TRUE(device->isConnected());

    std::unique_lock<std::recursive_mutex> sending(device->lock());
    auto analysed = std::async(std::launch::async, [&device] {
        const std::string answer = "OK devstatus runmode normal\n";
        device->dataReceived(answer.data(), answer.size());
    });
    EXPECT_EQ(analysed.wait_for(5s), std::future_status::ready);
    sending.unlock();
    analysed.wait();
}

// The keep-alives of every link go out from one shared thread, so a link
// whose lock another send holds (a sender stalled on a device that does not
// read) puts its keep-alive off at once instead of keeping that thread
// waiting; once it has put it off for as long as a send may wait, it sends
// as any send does.
TEST(DAZDeviceKeepAlive, IsPutOffWhileAnotherSendHoldsTheLinkUntilTheSendLimit)
{
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<HeldDevice>(&delegate, 0x7F0A0B0C, 0x10002u, "DZM-16", "DZM-16", false);
    MovedClock clock;
    ProtocolTimeouts timeouts = clock.timeouts();
    timeouts.send = 60s;
    device->setProtocolTimeouts(timeouts);
    std::unique_lock<std::recursive_mutex> sending(device->lock());
    const auto tryKeepAlive = [&device] {
        return std::async(std::launch::async, [&device] { return device->trySendKeepAlive(); });
    };

    auto first = tryKeepAlive();
    ASSERT_EQ(first.wait_for(5s), std::future_status::ready) << "the keep-alive waited for the lock";
    EXPECT_FALSE(first.get());
    clock.advance(timeouts.send - 1s);
    auto second = tryKeepAlive();
    ASSERT_EQ(second.wait_for(5s), std::future_status::ready) << "the keep-alive waited for the lock";
    EXPECT_FALSE(second.get());
    clock.advance(1s);
    auto third = tryKeepAlive(); // waits for the lock now
    sending.unlock();
    EXPECT_TRUE(third.get());
}

// An idle device on a peer that answers a bare keep-alive with an empty
// line, or with nothing, and answers the questions whose replies the
// protocol defines. An hour of keep-alives, each 8 s later on the device's
// clock, which moves only with them: each asks a question, whose answer
// keeps the device connected.
class IdleDazDevice : public ::testing::TestWithParam<DazProtocolPeer::KeepAliveAnswer>
{
};

// A device that counts the run-mode answers it has read after its opening
// exchange.
class AnswerCountingDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    ~AnswerCountingDevice() override { terminate(); }

    void analyseMessage(const char* line) override
    {
        const bool connectedBefore = isConnected();
        DAZDevice::analyseMessage(line);
        if (connectedBefore && line && std::string(line).rfind("OK devstatus runmode", 0) == 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_answers;
            m_read.notify_all();
        }
    }
    bool waitForAnswersRead(int count, std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_read.wait_for(lock, patience, [&] { return m_answers >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_read;
    int m_answers = 0;
};

TEST_P(IdleDazDevice, StaysConnectedOnTheAnswersToItsKeepAlivesQuestions)
{
    DazProtocolPeer peer(GetParam());
    StoppedClock clock;
    RecordingDeviceDelegate delegate;
    const auto device =
        std::make_unique<AnswerCountingDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
    device->setProtocolTimeouts(clock.timeouts());
    ASSERT_TRUE(device->initialize());
    device->start();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));

    constexpr int kKeepAlives = 450;
    for (int i = 1; i <= kKeepAlives; ++i) {
        // The clock moves on only once the device has read every answer the
        // peer gave (the device's own keep-alives, paced in real time, may
        // ask too), as the device's clock would on a real link.
        const int answered = peer.questionsAnswered();
        ASSERT_TRUE(device->waitForAnswersRead(answered, 5s));
        clock.advance(std::chrono::milliseconds(TRLN_Communications::DAZCommunication::kKeepAlivePeriodMs));
        device->sendKeepAlive();
        ASSERT_TRUE(peer.waitForQuestionsAnswered(answered + 1, 5s)) << "keep-alive " << i << " asked nothing";
    }
    EXPECT_TRUE(device->isConnected());
    EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 0);
}

INSTANTIATE_TEST_SUITE_P(Peers, IdleDazDevice,
                         ::testing::Values(DazProtocolPeer::KeepAliveAnswer::EmptyLine,
                                           DazProtocolPeer::KeepAliveAnswer::Nothing),
                         [](const ::testing::TestParamInfo<DazProtocolPeer::KeepAliveAnswer>& info) {
                             return info.param == DazProtocolPeer::KeepAliveAnswer::EmptyLine ? "EmptyLine"
                                                                                              : "Nothing";
                         });

// How a connection ends: closed by the device's owner while it is connected,
// or lost because the peer closed it (the owner then deletes the device, as
// the device manager does).
struct ConnectionEnd
{
    const char* name;
    bool peerCloses;
};

void PrintTo(const ConnectionEnd& end, std::ostream* out)
{
    *out << end.name;
}

class DAZDeviceReceiveBuffer : public ::testing::TestWithParam<ConnectionEnd>
{
};

// A DAZ device that tells where its link's receive buffer is mapped.
class BufferShowingDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;

    const void* receiveBufferPages()
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        const auto* transport = dynamic_cast<const TRLN_Communications::DAZCommunication*>(communication.get());
        return transport ? transport->receiveBufferPages() : nullptr;
    }
};

// How many pages of [start, start + size) the process has mapped, as the
// kernel reports them.
std::size_t mappedPages(const void* start, std::size_t size)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start) / page * page;
    std::size_t mapped = 0;
    for (std::uintptr_t at = first; at < reinterpret_cast<std::uintptr_t>(start) + size; at += page) {
        unsigned char resident = 0;
        if (::mincore(reinterpret_cast<void*>(at), page, &resident) == 0)
            ++mapped;
    }
    return mapped;
}

// A connected link holds the pages of its receive buffer; once its
// connection has ended and its device is done with it, the kernel no longer
// has them mapped, link after link.
TEST_P(DAZDeviceReceiveBuffer, IsReturnedWhenTheConnectionEnds)
{
    using TRLN_Communications::DAZCommunication;
    const std::size_t bufferPages =
        DAZCommunication::kReceiveBufferSize / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (int link = 0; link < 3; ++link) {
        DazPeer peer;
        RecordingDeviceDelegate delegate;
        const auto device =
            std::make_unique<BufferShowingDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
        ASSERT_TRUE(device->initialize());
        ASSERT_TRUE(peer.accept());
        device->start();
        peer.answerOpening();
        ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));
        const void* pages = device->receiveBufferPages();
        ASSERT_NE(pages, nullptr) << link;
        EXPECT_EQ(mappedPages(pages, DAZCommunication::kReceiveBufferSize), bufferPages) << link;
        if (GetParam().peerCloses) {
            peer.closeConnection();
            ASSERT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 5s)) << link;
        }
        device->terminate();
        EXPECT_EQ(mappedPages(pages, DAZCommunication::kReceiveBufferSize), 0u) << "after link " << link;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, DAZDeviceReceiveBuffer,
                         ::testing::Values(ConnectionEnd{"ClosedByItsOwner", false},
                                           ConnectionEnd{"LostWhenThePeerCloses", true}),
                         [](const ::testing::TestParamInfo<ConnectionEnd>& info) { return std::string(info.param.name); });

// A device lost to silence must show that it answers when it is connected
// again (the device manager requires an answer of it): right after its
// opening exchange its keep-alive asks the run mode, every keep-alive asks
// again until the device answers, and only the answer has it reported
// connected. The link's clock stands still, so the last answer never gets
// old enough for the link to ask on its own account.
class DAZDeviceAfterALossToSilence : public ::testing::TestWithParam<DazProtocolPeer::KeepAliveAnswer>
{
};

TEST_P(DAZDeviceAfterALossToSilence, AsksItsRunModeAfterItsOpeningExchangeUntilItAnswers)
{
    DazProtocolPeer peer(GetParam());
    peer.setAnswers(DazProtocolPeer::Answers::OpeningOnly);
    StoppedClock clock;
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
    device->setProtocolTimeouts(clock.timeouts());
    device->setAnswerRequired(true);
    ASSERT_TRUE(device->initialize());
    device->start();
    ASSERT_TRUE(peer.waitForQuestionsAsked(1, 10s)) << "nothing asked after the opening exchange";
    EXPECT_EQ(delegate.count(ReceiveData::Connected), 0) << "reported connected before it answered";

    peer.setAnswers(DazProtocolPeer::Answers::All);
    device->sendKeepAlive();
    ASSERT_TRUE(peer.waitForQuestionsAsked(2, 10s)) << "the next keep-alive asked nothing";
    EXPECT_TRUE(delegate.waitForKind(ReceiveData::Connected, 10s)) << "the answer came";
    EXPECT_EQ(delegate.count(ReceiveData::Connected), 1);
}

INSTANTIATE_TEST_SUITE_P(Peers, DAZDeviceAfterALossToSilence,
                         ::testing::Values(DazProtocolPeer::KeepAliveAnswer::EmptyLine,
                                           DazProtocolPeer::KeepAliveAnswer::Nothing),
                         [](const ::testing::TestParamInfo<DazProtocolPeer::KeepAliveAnswer>& info) {
                             return info.param == DazProtocolPeer::KeepAliveAnswer::EmptyLine ? "EmptyLine"
                                                                                              : "Nothing";
                         });

// The keep-alive asks the run mode once the device's last answer is so old
// that, were the next keep-alive (a period of 8 s later) the first to ask,
// the silence limit could pass less than the question's allowance of 1 s
// after it: from the limit less the period and the allowance after the last
// answer on, and not a millisecond earlier. Against a peer that answers
// nothing after its opening exchange, on a clock that moves only as the test
// says.
struct QuestionCase
{
    const char* name;
    std::chrono::milliseconds silence;
    // When the question is due after the last answer: silence - 8 s - 1 s.
    std::chrono::milliseconds due;
};

void PrintTo(const QuestionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DAZDeviceKeepAliveQuestion : public ::testing::TestWithParam<QuestionCase>
{
};

TEST_P(DAZDeviceKeepAliveQuestion, IsAskedFromTheLimitLessThePeriodAndTheAllowanceAfterTheLastAnswer)
{
    const QuestionCase& c = GetParam();
    DazPeer peer;
    StoppedClock clock;
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), 0x10002u, "DZM-16", "DZM-16", false);
    ProtocolTimeouts timeouts = clock.timeouts();
    timeouts.silence = c.silence;
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    ASSERT_NE(peer.receiveUntil("scpmode valuetype raw\n").find("scpmode valuetype raw\n"), std::string::npos);
    peer.answerOpening(); // the last answers, at the clock's start
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));

    // What the device sends before a marker line that follows a keep-alive.
    const auto keepAlive = [&](const std::string& marker) -> std::optional<std::string> {
        device->sendKeepAlive();
        device->sendRequest(DAZDevice::SetParameter, marker, "1");
        const std::string line = "set " + marker + " 1\n";
        const std::string sent = peer.receiveUntil(line);
        const std::size_t end = sent.find(line);
        if (end == std::string::npos)
            return std::nullopt;
        return sent.substr(0, end);
    };
    const std::string question = "devstatus runmode\n";
    clock.advance(c.due - 1ms);
    const std::optional<std::string> early = keepAlive("Mark:Early 0 0");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->find(question), std::string::npos) << "asked " << (c.due - 1ms).count() << " ms after the answer";
    clock.advance(1ms);
    const std::optional<std::string> due = keepAlive("Mark:Due 0 0");
    ASSERT_TRUE(due);
    EXPECT_NE(due->find(question), std::string::npos) << "not asked " << c.due.count() << " ms after the answer";
}

// name, silence limit, when the question is due
INSTANTIATE_TEST_SUITE_P(Limits, DAZDeviceKeepAliveQuestion,
                         ::testing::Values(QuestionCase{"ProtocolLimit", 10s, 1s},
                                           QuestionCase{"LongerLimit", 20s, 11s}),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

} // namespace
