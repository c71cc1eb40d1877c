// The video switchers on the wire: the transport's queue, reply wait and
// idle poll; switchers that close in the middle of a reply and switchers
// that answer malformed lines, as tables; devices destroyed while replies
// flow.

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/Transport/ThreadManager.h"
#include "Controller/Communications/VOV/IIDKCommDelegate.h"
#include "Controller/Communications/VOV/VOVClientCommunication.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tools/devsim/VovSimulator.h"
#include "tools/devsim/VovSwitcherResponder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;
using devsim::FaultMode;
using devsim::VovResponder;

namespace {

const char* const kModel = "VS-1";
// Long enough that a test only passes when the transport does not wait for it.
const VOVTiming kPatientTiming{std::chrono::milliseconds(600000), std::chrono::milliseconds(60000)};

// The switcher of the simulator, except for the commands given their own
// answer.
class ScriptedSwitcher : public VovResponder
{
public:
    explicit ScriptedSwitcher(std::map<std::string, Answer> answers = {}) : m_answers(std::move(answers)) {}

    Answer answer(const std::string& line) override
    {
        const auto scripted = m_answers.find(line.substr(0, 4));
        return scripted != m_answers.end() ? scripted->second : m_switcher.answer(line);
    }

private:
    devsim::VovSwitcherResponder m_switcher{kModel};
    std::map<std::string, Answer> m_answers;
};

devsim::SimulatorOptions switcherOptions()
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.port = 0;
    options.protocol = devsim::SimulatorProtocol::Vov;
    options.productName = kModel;
    return options;
}

// ---------------------------------------------------------------- transport

// The transport's two delegates: what it hands up and when it asks for a
// poll.
class TransportLog : public ICommunicationDelegate, public IIDKCommDelegate
{
public:
    struct Reply
    {
        std::string key;
        std::string line;
    };

    void dataReceived(const char*, std::size_t, const std::string&) override;
    void dataReceived(const char*, std::size_t) override {}
    void failedToReceive() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++failures;
        m_changed.notify_all();
    }
    void requestStatus() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            polls.push_back(std::chrono::steady_clock::now());
            m_changed.notify_all();
        }
        if (onPoll)
            onPoll();
    }
    bool isExceptionReply(const std::string& key) override { return key.find("@EXC") != std::string::npos; }

    bool waitFor(const std::function<bool()>& test)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, test);
    }

    std::function<void()> onPoll;
    std::vector<Reply> replies;
    std::vector<std::chrono::steady_clock::time_point> replyTimes;
    std::vector<std::chrono::steady_clock::time_point> polls;
    int failures = 0;
    std::mutex m_mutex;

private:
    std::condition_variable m_changed;
};

void TransportLog::dataReceived(const char* data, std::size_t length, const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    replies.push_back({key, std::string(data, length)});
    replyTimes.push_back(std::chrono::steady_clock::now());
    m_changed.notify_all();
}

class VovTransportTest : public ::testing::Test
{
protected:
    void open(std::map<std::string, VovResponder::Answer> answers = {}, VOVTiming timing = kPatientTiming)
    {
        simulator = std::make_unique<devsim::VovSimulator>(switcherOptions(),
                                                           std::make_unique<ScriptedSwitcher>(std::move(answers)));
        ASSERT_TRUE(simulator->start()) << simulator->lastError();
        transport = std::make_unique<VOVClientCommunication>(&log, &log, timing);
        transport->initialize(hostOrderAddress(simulator->options().address), simulator->port());
        ASSERT_GE(transport->buildConnection(), 0);
    }

    ~VovTransportTest() override
    {
        if (transport)
            transport->terminate();
    }

    std::vector<TransportLog::Reply> replies()
    {
        std::lock_guard<std::mutex> lock(log.m_mutex);
        return log.replies;
    }

    TransportLog log;
    std::unique_ptr<devsim::VovSimulator> simulator;
    std::unique_ptr<VOVClientCommunication> transport;
};

TEST_F(VovTransportTest, ARequestWaitingAlreadyIsNotQueuedTwice)
{
    open();
    transport->sendMessage("@GSW", "@GSW\r\n");
    transport->sendMessage("@SSW,1,1", "@GSW\r\n");
    transport->sendMessage("@GIV", "@GIV\r\n");
    EXPECT_EQ(transport->pendingCount(), 2u);
    transport->runThread();
    ASSERT_TRUE(log.waitFor([&] { return log.replies.size() == 2; }));
    EXPECT_EQ(simulator->receivedLines(), (std::vector<std::string>{"@GSW", "@GIV"}));
    EXPECT_EQ(replies()[0].key, "@GSW");
    EXPECT_EQ(replies()[0].line, "@GSW,1,1,1,1,1,1,1,1\r\n");
}

TEST_F(VovTransportTest, ARequestWithoutReplyIsFollowedAtOnce)
{
    open();
    transport->sendMessage("@EXC,5", "@EXC,5\r\n");
    transport->sendMessage("@GIV", "@GIV\r\n");
    transport->runThread();
    ASSERT_TRUE(log.waitFor([&] { return !log.replies.empty(); }));
    EXPECT_EQ(replies()[0].key, "@GIV");
    EXPECT_EQ(simulator->receivedLines(), (std::vector<std::string>{"@EXC,5", "@GIV"}));
}

// Lines that answer nothing are dropped while a reply is awaited; an error
// line ends the wait.
TEST_F(VovTransportTest, LinesOfOtherCommandsAreDroppedAndAnErrorEndsTheWait)
{
    open({{"@GBM", {"@GSW,1,0\r\n@GBM,2\r\n", false}}, {"@GPS", {"@GSW,1,1\r\n@ERR,1\r\n", false}}});
    transport->sendMessage("@GBM", "@GBM\r\n");
    transport->sendMessage("@GPS", "@GPS\r\n");
    transport->sendMessage("@GIV", "@GIV\r\n");
    transport->runThread();
    ASSERT_TRUE(log.waitFor([&] { return log.replies.size() == 3; }));
    const auto got = replies();
    EXPECT_EQ(got[0].key, "@GBM");
    EXPECT_EQ(got[0].line, "@GBM,2\r\n");
    EXPECT_EQ(got[1].key, "@GPS");
    EXPECT_EQ(got[1].line, "@ERR,1\r\n");
    EXPECT_EQ(got[2].line, "@GIV,VS-1\r\n");
    EXPECT_EQ(log.failures, 0);
}

// The poll is asked for once the queue has been idle for the idle limit,
// and again the idle limit after the poll's requests were answered.
TEST_F(VovTransportTest, AnIdleConnectionAsksForAPoll)
{
    const auto idle = 300ms;
    const auto started = std::chrono::steady_clock::now(); // before the transport's initialize
    open({}, VOVTiming{idle, std::chrono::milliseconds(60000)});
    log.onPoll = [this] { transport->sendMessage("@GPS", "@GPS\r\n"); };
    transport->runThread();
    ASSERT_TRUE(log.waitFor([&] { return log.polls.size() >= 2 && log.replies.size() >= 2; }));
    std::lock_guard<std::mutex> lock(log.m_mutex);
    EXPECT_GE(log.polls[0] - started, idle);
    EXPECT_GE(log.polls[1] - log.replyTimes[0], idle);
    EXPECT_EQ(log.replies[0].line, "@GPS,1\r\n");
}

// A transport whose thread manager the test can watch.
class WatchedVovTransport : public VOVClientCommunication
{
public:
    using VOVClientCommunication::VOVClientCommunication;
    using Communication::threadManager;
};

// A connected switcher with nothing queued and its poll far off: the send
// thread pauses until the poll is due instead of waking every period, the
// receive thread (which has nothing to do) pauses without a time-out, and a
// queued request wakes the send thread at once.
TEST(VovTransportAtRest, TheThreadsSleepUntilARequestIsQueuedOrThePollIsDue)
{
    auto simulator = std::make_unique<devsim::VovSimulator>(switcherOptions(), std::make_unique<ScriptedSwitcher>());
    ASSERT_TRUE(simulator->start()) << simulator->lastError();
    TransportLog log;
    WatchedVovTransport transport(&log, &log, kPatientTiming);
    const auto before = std::chrono::steady_clock::now();
    transport.initialize(hostOrderAddress(simulator->options().address), simulator->port());
    ASSERT_GE(transport.buildConnection(), 0);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<std::chrono::milliseconds>> sendPauses;
    std::vector<std::optional<std::chrono::milliseconds>> receivePauses;
    transport.threadManager()->setPauseObserver(
        [&](ThreadManager::Side side, std::optional<std::chrono::milliseconds> pause) {
            std::lock_guard<std::mutex> lock(mutex);
            (side == ThreadManager::Side::Send ? sendPauses : receivePauses).push_back(pause);
            changed.notify_all();
        });
    transport.runThread();
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return !sendPauses.empty() && !receivePauses.empty(); }));
        const auto elapsed = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
        ASSERT_TRUE(sendPauses.front().has_value());
        EXPECT_GE(*sendPauses.front(), kPatientTiming.idleLimit - elapsed);
        EXPECT_LE(*sendPauses.front(), kPatientTiming.idleLimit + 1ms);
        EXPECT_EQ(receivePauses.front(), std::nullopt);
    }

    transport.sendMessage("@GIV", "@GIV\r\n");
    EXPECT_TRUE(log.waitFor([&] { return log.replies.size() == 1; })) << "a sleeping send thread wakes for a request";
    transport.terminate();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(sendPauses.size(), 2u) << "one cycle at the start, one for the request";
    EXPECT_EQ(receivePauses.size(), 1u);
}

// ---------------------------------------------------------------- devices

// A simulated switcher and a device connected to it.
class SwitcherRig
{
public:
    explicit SwitcherRig(std::map<std::string, VovResponder::Answer> answers = {}, VOVTiming timing = kPatientTiming)
        : simulator(switcherOptions(), std::make_unique<ScriptedSwitcher>(std::move(answers))), m_timing(timing)
    {
    }

    ~SwitcherRig() { device.reset(); } // the device stops before the simulator

    bool open()
    {
        EXPECT_TRUE(simulator.start()) << simulator.lastError();
        const std::uint32_t ip = hostOrderAddress(simulator.options().address);
        device = std::make_unique<VOVDevice>(&log, ip, ip, kModel, kModel, simulator.port(), m_timing);
        if (!device->initialize())
            return false;
        device->start();
        return true;
    }

    std::shared_ptr<const NormalReceiveData> record(const std::string& address)
    {
        return log.waitForRecord<NormalReceiveData>(address);
    }

    bool hasRecordStartingWith(const std::string& prefix)
    {
        for (const std::string& address : log.addresses()) {
            if (address.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }

    ReceiverRecordLog log;
    devsim::VovSimulator simulator;
    std::unique_ptr<VOVDevice> device;

private:
    VOVTiming m_timing;
};

struct CloseCase
{
    const char* label;
    const char* command; // the request whose reply breaks off
    std::string sent;    // what the switcher sends of it before it closes
    bool connects;
};

void PrintTo(const CloseCase& row, std::ostream* out)
{
    *out << row.label;
}

const std::vector<CloseCase> closeCases = {
    {"BeforeTheIdentity", "@GIV", "", false},
    {"InTheCommand", "@GIV", "@GI", false},
    {"BeforeTheLineEnd", "@GIV", "@GIV,VS-1", false},
    {"AfterTheCarriageReturn", "@GIV", "@GIV,VS-1\r", false},
    {"InThePoll", "@GBM", "@GBM,1,2", true},
    {"AfterTheFirstPollValue", "@GDS", "@GDS,4,", true},
    {"AfterAWholeReply", "@GPS", "@GPS,3\r\n", true},
};

class VovSwitcherCloses : public ::testing::TestWithParam<CloseCase>
{
};

// However far the reply came, the device is reported lost once, without
// waiting for the reply time-out, and nothing of the broken reply is
// reported.
TEST_P(VovSwitcherCloses, TheDeviceIsLostOnceAtOnce)
{
    const CloseCase& row = GetParam();
    SwitcherRig rig({{row.command, {row.sent, true}}});
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Disconnected));
    EXPECT_EQ(rig.log.count(ReceiveData::Connected), row.connects ? 1 : 0);
    if (std::string(row.command) == "@GBM") {
        EXPECT_FALSE(rig.hasRecordStartingWith("@SBM"));
    }
    if (std::string(row.command) == "@GDS") {
        EXPECT_FALSE(rig.hasRecordStartingWith("@SDS"));
    }
    if (std::string(row.command) == "@GPS") {
        EXPECT_EQ(rig.record("@SPS")->value, 3);
    }
    rig.device->sendRequest(0, "@SSW,3,2", "1");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 1);
}

INSTANTIATE_TEST_SUITE_P(Replies, VovSwitcherCloses, ::testing::ValuesIn(closeCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.label; });

struct MalformedCase
{
    const char* label;
    const char* command;
    std::string reply;
    bool lost;
    std::vector<std::string> absent;                    // no record address starts with these
    std::vector<std::pair<std::string, int>> present; // records that must come
};

void PrintTo(const MalformedCase& row, std::ostream* out)
{
    *out << row.label;
}

const std::vector<MalformedCase> malformedCases = {
    {"NoComma", "@GDS", "@GDS\r\n", false, {"@SDS"}, {}},
    {"NoArgument", "@GDS", "@GDS,\r\n", false, {"@SDS"}, {}},
    {"LeadingGarbage", "@GPI", "\x80@GPI,1\r\n", false, {"@SPI"}, {}},
    {"NulInTheLine", "@GDS", std::string("@GDS,4\0,5\r\n", 11), false, {"@SDS"}, {}},
    {"HalfAPair", "@GSW", "@GSW,2,1,3\r\n", false, {"@SSW,0,2", "@SSW,3,2"}, {{"@SSW,2,1", 1}}},
    {"ModesAsText", "@GBM", "@GBM,x\r\n", false, {"@SBM,2"}, {{"@SBM,1,1", 0}}},
    {"LineFeedOnly", "@GDS", "@GDS,4\n", false, {"@SDS,2"}, {{"@SDS,1", 4}}},
    {"ErrorAfterAnUnrelatedLine", "@GPS", "#noise\r\n@ERR,9\r\n", false, {"@SPS"}, {}},
    {"NoReplyAtAll", "@GPS", "", true, {"@SPS"}, {}},
    {"OnlyUnrelatedLines", "@GPS", "@GSW,1,1\r\n#noise\r\n", true, {"@SPS"}, {}},
    {"OverlongLine", "@GPS", std::string(5000, 'X') + "\r\n", true, {"@SPS"}, {}},
    {"OverlongWithoutLineEnd", "@GPS", "@GPS," + std::string(5000, '7'), true, {"@SPS"}, {}},
};

class VovMalformedReplies : public ::testing::TestWithParam<MalformedCase>
{
};

// A malformed reply makes no record from what it lacks; one that still
// ends the wait leaves the device working (a later set is answered), one
// that does not ends the connection after the reply time.
TEST_P(VovMalformedReplies, AreDroppedOrEndTheConnection)
{
    const MalformedCase& row = GetParam();
    SwitcherRig rig({{row.command, {row.reply, false}}}, VOVTiming{std::chrono::milliseconds(600000), 300ms});
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));
    for (const auto& [address, value] : row.present) {
        const auto record = rig.record(address);
        ASSERT_TRUE(record) << address;
        EXPECT_EQ(record->value, value) << address;
    }
    if (row.lost) {
        EXPECT_TRUE(rig.log.waitForKind(ReceiveData::Disconnected));
    } else {
        rig.device->sendRequest(0, "@SFZ,1", "1");
        ASSERT_TRUE(rig.record("@SFZ,1"));
        EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 0);
    }
    for (const std::string& prefix : row.absent)
        EXPECT_FALSE(rig.hasRecordStartingWith(prefix)) << prefix;
}

INSTANTIATE_TEST_SUITE_P(Replies, VovMalformedReplies, ::testing::ValuesIn(malformedCases),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.label; });

// Devices destroyed while requests are queued and replies arrive: the
// transport's thread stops before the device goes, and nothing is reported
// afterwards.
TEST(VovLifetime, DevicesDestroyedWhileRepliesFlowStopTheirThreadsFirst)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SwitcherRig rig;
        ASSERT_TRUE(rig.open());
        ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));
        for (int output = 1; output <= 4; ++output) {
            for (int input = 0; input <= 8; ++input)
                rig.device->sendRequest(0, "@SSW," + std::to_string(input) + "," + std::to_string(output), "1");
        }
        ASSERT_TRUE(rig.log.waitFor([](const auto& entries) { return entries.size() > 40; }));
        rig.device.reset();
        const std::size_t reported = rig.log.entries().size();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(rig.log.entries().size(), reported);
        EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 0);
    }
}

} // namespace
