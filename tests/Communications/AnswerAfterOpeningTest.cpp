// A device lost because it fell silent must answer something after its next
// opening exchange before it counts as connected again: the families that
// wait for their peer's answers (DAZ lines, switcher replies; the receivers
// in their own test) fed line by line, and the loss reason against loopback
// peers that fall silent or close the connection.
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/LoopbackTcpPeer.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::ProtocolTimeouts;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::VOVClientCommunication;
using TRLN_Communications::VOVDevice;

constexpr std::uint32_t kIp = 0x7F0A0B0C;
const char* const kMixer = "DZM-16";
const char* const kSwitcher = "VS-1";

// The kinds of the records so far, in order.
std::vector<std::int32_t> kinds(const ReceiverRecordLog& log)
{
    std::vector<std::int32_t> found;
    for (const ReceiverRecordLog::Entry& entry : log.entries())
        found.push_back(entry.record->kind);
    return found;
}

// ---------------------------------------------------------------- DAZ lines

struct DazAnswerCase
{
    const char* label;
    std::vector<std::string> linesAfterOpening;
    // The kinds reported for them, in order; a connected report among them
    // means they counted as an answer.
    std::vector<std::int32_t> reported;
};

void PrintTo(const DazAnswerCase& row, std::ostream* out)
{
    *out << row.label;
}

const std::vector<DazAnswerCase> dazAnswerCases = {
    {"NothingYet", {}, {}},
    // Sent with the opening lines; its reply is not waited for and comes
    // after the exchange is complete.
    {"TheTextSceneModeReply", {"OK scpmode sstype text\n"}, {}},
    {"TheKeepAliveReply", {"OK devstatus runmode normal\n"}, {ReceiveData::Connected}},
    {"AValue",
     {"NOTIFY set MIXER:Current/InCh/Fader/Level 0 0 -1000\n"},
     {ReceiveData::Connected, ReceiveData::SetGetReply}},
    {"ModeReplyThenKeepAliveReply",
     {"OK scpmode sstype text\n", "OK devstatus runmode normal\n"},
     {ReceiveData::Connected}},
    {"TwoAnswers",
     {"OK devstatus runmode normal\n", "NOTIFY set MIXER:Current/InCh/Fader/Level 0 0 5\n"},
     {ReceiveData::Connected, ReceiveData::SetGetReply}},
};

class DazAnswerAfterOpening : public ::testing::TestWithParam<DazAnswerCase>
{
};

TEST_P(DazAnswerAfterOpening, IsWhatReportsTheDeviceConnected)
{
    const DazAnswerCase& row = GetParam();
    ReceiverRecordLog log;
    const auto device = std::make_unique<DAZDevice>(&log, kIp, kIp, kMixer, kMixer, true);
    device->setAnswerRequired(true);
    const auto feed = [&device](const std::string& line) { device->dataReceived(line.data(), line.size()); };
    for (const std::string& reply : DazPeer::openingReplies(kMixer))
        feed(reply);
    ASSERT_TRUE(device->isConnected()) << "the opening exchange is complete";
    EXPECT_TRUE(kinds(log).empty()) << "no connected report for the opening exchange alone";

    for (const std::string& line : row.linesAfterOpening)
        feed(line);
    EXPECT_EQ(kinds(log), row.reported);
}

INSTANTIATE_TEST_SUITE_P(Lines, DazAnswerAfterOpening, ::testing::ValuesIn(dazAnswerCases),
                         [](const ::testing::TestParamInfo<DazAnswerCase>& info) { return info.param.label; });

TEST(DazAnswerAfterOpening, IsNotWaitedForUnlessRequired)
{
    ReceiverRecordLog log;
    const auto device = std::make_unique<DAZDevice>(&log, kIp, kIp, kMixer, kMixer, false);
    for (const std::string& reply : DazPeer::openingReplies(kMixer))
        device->dataReceived(reply.data(), reply.size());
    EXPECT_EQ(kinds(log), std::vector<std::int32_t>{ReceiveData::Connected});
}

// ---------------------------------------------------------------- switchers

TEST(SwitcherAnswerAfterOpening, IsTheFirstReplyAfterTheIdentity)
{
    ReceiverRecordLog log;
    const auto device = std::make_unique<VOVDevice>(&log, kIp, kIp, kSwitcher, kSwitcher, 0);
    device->setAnswerRequired(true);
    const auto feed = [&device](const std::string& line, const std::string& key) {
        device->dataReceived(line.data(), line.size(), key);
    };
    feed("@GIV,VS-1\r\n", "@GIV");
    ASSERT_TRUE(device->isConnected());
    EXPECT_EQ(log.count(ReceiveData::Connected), 0);

    feed("@GPS,4\r\n", "@GPS");
    const std::vector<std::int32_t> reported = kinds(log);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), ReceiveData::Connected) << "the connected report comes before the reply's values";
    feed("@GPS,5\r\n", "@GPS");
    EXPECT_EQ(log.count(ReceiveData::Connected), 1);
}

// ---------------------------------------------------------------- why a device was lost

// What the peer does once the opening exchange is answered.
enum class After { FallsSilent, Closes };

struct LossCase
{
    const char* label;
    After after;
    bool lostToSilence;
};

void PrintTo(const LossCase& row, std::ostream* out)
{
    *out << row.label;
}

const std::vector<LossCase> lossCases = {
    {"FallsSilent", After::FallsSilent, true},
    {"ClosesTheConnection", After::Closes, false},
};

class DazLoss : public ::testing::TestWithParam<LossCase>
{
};

TEST_P(DazLoss, IsToSilenceOnlyWhenNothingCame)
{
    const LossCase& row = GetParam();
    DazPeer peer;
    ReceiverRecordLog log;
    const auto device =
        std::make_unique<DAZDevice>(&log, peer.hostAddress(), peer.hostAddress(), kMixer, kMixer, false);
    ProtocolTimeouts timeouts;
    // The protocol's 10 s, shortened for the peer that falls silent, and
    // beyond reach for the one that closes the connection.
    timeouts.silence = row.after == After::FallsSilent ? 300ms : 10min;
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    peer.answerOpening(-1, kMixer);
    ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));
    if (row.after == After::Closes)
        peer.closeConnection();
    ASSERT_TRUE(log.waitForKind(ReceiveData::Disconnected));
    EXPECT_TRUE(device->isReportedLost());
    EXPECT_EQ(device->lostToSilence(), row.lostToSilence);
}

INSTANTIATE_TEST_SUITE_P(Peers, DazLoss, ::testing::ValuesIn(lossCases),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.label; });

TEST(DazLoss, DuringTheOpeningExchangeIsNeverToSilence)
{
    DazPeer peer;
    ReceiverRecordLog log;
    const auto device =
        std::make_unique<DAZDevice>(&log, peer.hostAddress(), peer.hostAddress(), kMixer, kMixer, false);
    ProtocolTimeouts timeouts;
    timeouts.silence = 100ms; // well before the opening time-out
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    ASSERT_TRUE(log.waitForKind(ReceiveData::Disconnected));
    EXPECT_EQ(log.count(ReceiveData::Connected), 0);
    EXPECT_FALSE(device->lostToSilence()) << "a device that never completed its exchange was never live";
}

class SwitcherLoss : public ::testing::TestWithParam<LossCase>
{
};

TEST_P(SwitcherLoss, IsToSilenceOnlyWhenNoReplyCame)
{
    const LossCase& row = GetParam();
    LoopbackTcpPeer peer;
    ReceiverRecordLog log;
    VOVClientCommunication::Timing timing;
    timing.replyTimeout = 300ms; // the protocol's 5 s, shortened
    const auto device = std::make_unique<VOVDevice>(&log, peer.hostAddress(), peer.hostAddress(), kSwitcher, kSwitcher,
                                                    peer.port(), timing);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    EXPECT_EQ(peer.receive(6), "@GIV\r\n");
    peer.send("@GIV,VS-1\r\n");
    ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));
    if (row.after == After::Closes)
        peer.closeConnection();
    ASSERT_TRUE(log.waitForKind(ReceiveData::Disconnected));
    EXPECT_EQ(device->lostToSilence(), row.lostToSilence);
}

INSTANTIATE_TEST_SUITE_P(Peers, SwitcherLoss, ::testing::ValuesIn(lossCases),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.label; });

} // namespace
