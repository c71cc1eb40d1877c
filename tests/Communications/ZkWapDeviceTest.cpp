// The wireless access points of the conference microphones: battery polls
// with the keep-alive, battery replies and the link-quality meter.

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ZK/ZKWAPDevice.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace TRLN_Communications;

namespace {

// The fields of a NormalReceiveData record that these tests compare, copied out so that a whole
// expected list can be checked with one EXPECT_EQ and printed readably when it differs.
struct Value
{
    std::int32_t kind;
    std::string address;
    std::int32_t value;

    bool operator==(const Value& other) const
    {
        return kind == other.kind && address == other.address && value == other.value;
    }
    friend void PrintTo(const Value& v, std::ostream* out) { *out << v.kind << " " << v.address << " = " << v.value; }
};

// Records of other types are left out and the order of all() is kept, so comparing the result also
// catches a missing, extra or reordered value.
std::vector<Value> valuesOf(const ReceiverRecordLog& log)
{
    std::vector<Value> values;
    for (const auto& record : log.all<NormalReceiveData>())
        values.push_back({record->kind, record->address, record->value});
    return values;
}

struct LineCase
{
    const char* label;
    std::string line;
    std::vector<Value> expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the label of a failing row instead
// of its raw bytes.
void PrintTo(const LineCase& row, std::ostream* out)
{
    *out << row.label;
}

// Must stay above lineCases: both are built at run time in the order of their definitions, and the
// rows concatenate this string.
const std::string kBattery = "ZK:Mic_Battery/Id/Level";

// Level 40 gives 1 and 39 gives 0, so the battery limit lies between them. A link-quality line
// gives one record per field, numbered from 0, with 05 reduced to 1, while the plain level meter
// in the last row passes its 5 on. Battery addresses one part shorter or one letter longer must
// fall through to kind 4.
const std::vector<LineCase> lineCases = {
    {"SufficientBattery", "OK gett " + kBattery + " 3 0 \"40\"", {{2, kBattery + " 3 0", 1}}},
    {"LowBattery", "OK gett " + kBattery + " 3 0 \"39\"", {{2, kBattery + " 3 0", 0}}},
    {"NegativeBatteryIsNotSufficient", "OK gett " + kBattery + " 5 0 \"-20\"", {{2, kBattery + " 5 0", 0}}},
    {"BatteryTextReadsAsZero", "OK gett " + kBattery + " 5 0 \"full\"", {{2, kBattery + " 5 0", 0}}},
    {"NegativeSlotMakesNoRecord", "OK gett " + kBattery + " -1 0 \"80\"", {}},
    {"ShorterAddressIsAnotherParameter", "OK gett ZK:Mic_Battery/Id 3 0 \"40\"", {{4, "ZK:Mic_Battery/Id 3 0", 0}}},
    {"LongerAddressIsAnotherParameter", "OK gett " + kBattery + "X 3 0 \"40\"", {{4, kBattery + "X 3 0", 0}}},
    {"LinkQuality", "NOTIFY mtr ZK:MicLinkQualityRssi level 00 05 00",
     {{2, "@SCPMTR:ZK:MicLinkQualityRssi 0", 0},
      {2, "@SCPMTR:ZK:MicLinkQualityRssi 1", 1},
      {2, "@SCPMTR:ZK:MicLinkQualityRssi 2", 0}}},
    {"ShorterMeterIsALevelMeter", "NOTIFY mtr ZK:MicLinkQuality level 05", {{2, "@SCPMTR:ZK:MicLinkQuality 0", 5}}},
};

class ZkWapLines : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ZkWapLines, BecomeRecords)
{
    ReceiverRecordLog log;
    const auto device = std::make_unique<ZKWAPDevice>(&log, 0x7F000002u, 0x10003u, ZKWAPDevice::kEightMicrophoneModel,
                                                      ZKWAPDevice::kEightMicrophoneModel, false);
    // No transport is opened here: the replies go straight to the parser until the device counts
    // as connected, the state in which the row's line is read.
    for (const std::string& line : DazPeer::openingReplies(ZKWAPDevice::kEightMicrophoneModel))
        device->analyseMessage(line.c_str());
    ASSERT_TRUE(device->isConnected());
    // Drops what the opening replies recorded, so that only the row's own line can fill the
    // comparison.
    log.clear();
    device->analyseMessage(GetParam().line.c_str());
    EXPECT_EQ(valuesOf(log), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, ZkWapLines, ::testing::ValuesIn(lineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.label; });

// Every keep-alive polls the batteries of the model's slots before the DAZ
// keep-alive; the first one runs when the transport starts.
TEST(ZkWapKeepAlive, PollsEverySlotOfTheModel)
{
    // The last model has no microphone slots, so its poll shrinks to a single newline.
    const std::vector<std::pair<std::string, int>> models = {
        {ZKWAPDevice::kEightMicrophoneModel, 16}, {ZKWAPDevice::kSixteenMicrophoneModel, 32}, {"ZK-CONF", 0}};
    for (const auto& [model, slots] : models) {
        SCOPED_TRACE(model);
        DazPeer peer;
        ReceiverRecordLog log;
        const auto device = std::make_unique<ZKWAPDevice>(&log, peer.hostAddress(), 0x10003u, model, model, false);
        EXPECT_EQ(device->microphoneSlots(), slots);
        ASSERT_TRUE(device->initialize());
        ASSERT_TRUE(peer.accept());
        device->start();
        peer.answerOpening(-1, model);
        ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));
        std::string poll;
        // Slots count from 0: a model with 16 of them is polled with lines for 0 to 15, followed
        // by one empty line.
        for (int slot = 0; slot < slots; ++slot)
            poll += "gett " + kBattery + " " + std::to_string(slot) + " 0\n";
        poll += "\n";
        std::string opening;
        for (const char* line : DAZDevice::openingLines)
            opening += line;
        const std::string received = peer.receiveAll();
        // The first poll may come before, among or after the opening lines;
        // the one after the connected report comes last.
        ASSERT_GE(received.size(), poll.size());
        // The size check above keeps the unsigned subtraction from wrapping, which would make
        // substr throw.
        EXPECT_EQ(received.substr(received.size() - poll.size()), poll);
        // The exact total rules out a third poll or a stray line: the model without slots may send
        // just two bytes beyond the opening lines.
        EXPECT_EQ(received.size(), opening.size() + 2 * poll.size());
    }
}

} // namespace
