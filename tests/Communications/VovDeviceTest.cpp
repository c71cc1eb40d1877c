// The video switchers: reply lines as the parser reads them, requests as
// the lines they queue, replies as the records they make, and the model
// check, as tables; the switcher behind no transport.

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/VOV/IDKSDevice.h"
#include "Controller/Communications/VOV/VOVCommandParser.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace TRLN_Communications;

namespace {

// Tables of rows drive the parser and the switcher by direct calls, so no test here opens a
// connection. Request rows go through makeRequest on a switcher without a delegate. Reply rows go
// through analyseMessage on a switcher that has already taken its identity, and the records it
// makes are read back from a ReceiverRecordLog. The switcher is built with this model name and
// ignores replies until an identity line carries the same name, so the identity lines below must
// change with it.
const char* const kModel = "VS-1";

// ---------------------------------------------------------------- parser

struct ParseCase
{
    const char* label;
    std::string line;
    int type; // 0: not recognised
    // What the parser keeps as the command: the whole "@SSW,3,2" for a complete switch reply, but
    // just the four leading characters for other recognised lines.
    std::string command;
    std::string first;
    std::string second;
    // Stays empty for switch replies, whose two fields go to first and second instead.
    std::vector<std::string> values;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// raw bytes.
void PrintTo(const ParseCase& row, std::ostream* out)
{
    *out << row.label;
}

using P = VOVCommandParser;

// An unquoted empty argument is skipped while a quoted one is kept: "@GDS,1,,3" gives 1 and 3, so
// a value's index is not its field position. A switch reply lacking its second field is still
// recognised, but with the bare command and no fields. A line counts only if it starts with a
// known upper-case command and a comma, has an argument and ends in a line feed, with or without a
// carriage return.
const std::vector<ParseCase> parseCases = {
    {"Identity", "@GIV,VS-1\r\n", P::GetIdentity, "@GIV", "", "", {"VS-1"}},
    {"SwitchReply", "@SSW,3,2\r\n", P::SetSwitch, "@SSW,3,2", "3", "2", {}},
    {"SwitchReplyWithTwoDigitOutput", "@SSA,0,12\n", P::SetSwitchAudio, "@SSA,0,12", "0", "12", {}},
    {"ShortSwitchReply", "@SSV,3\r\n", P::SetSwitchVideo, "@SSV", "", "", {}},
    {"Matrix", "@GSW,2,0,0,0\r\n", P::GetSwitch, "@GSW", "", "", {"2", "0", "0", "0"}},
    {"EmptyArgumentsAreSkipped", "@GDS,1,,3\r\n", P::GetDisplay, "@GDS", "", "", {"1", "3"}},
    {"QuotedCommaAndEmptyQuotes", "@GIV,\"VS,1\",\"\"\r\n", P::GetIdentity, "@GIV", "", "", {"VS,1", ""}},
    {"Backslash", "@GIV,VS\\,1\r\n", P::GetIdentity, "@GIV", "", "", {"VS,1"}},
    {"OnlyTheFirstLineCounts", "@GPS,4\r\n@GPS,5\r\n", P::GetPreset, "@GPS", "", "", {"4"}},
    {"ErrorCarriesNoValues", "@ERR,1\r\n", P::Error, "@ERR", "", "", {}},
    {"ExceptionCarriesNoValues", "@EXC,c\r\n", P::Exception, "@EXC", "", "", {}},
    {"NoLineEnd", "@GSW,1,1", P::None, "", "", "", {}},
    {"NoArgument", "@GSW,\r\n", P::None, "", "", "", {}},
    {"NoComma", "@GSW\r\n", P::None, "", "", "", {}},
    {"LowerCase", "@gsw,1\r\n", P::None, "", "", "", {}},
    {"LeadingBlank", " @GSW,1\r\n", P::None, "", "", "", {}},
    {"UnknownCommand", "@XYZ,1\r\n", P::None, "", "", "", {}},
    {"Garbage", "\x80\x81@GSW,1\r\n", P::None, "", "", "", {}},
    {"Empty", "", P::None, "", "", "", {}},
};

class VovParserTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(VovParserTable, ReadsTheLine)
{
    const ParseCase& row = GetParam();
    // A new parser for each row, so nothing left from an earlier line can make a row pass.
    VOVCommandParser parser;
    EXPECT_EQ(parser.analyse(row.line.c_str()), row.type != P::None);
    EXPECT_EQ(parser.type, row.type);
    EXPECT_EQ(parser.command, row.command);
    EXPECT_EQ(parser.first, row.first);
    EXPECT_EQ(parser.second, row.second);
    EXPECT_EQ(parser.values, row.values);
    // The index one past the last value must give null; for rows without values that is index 0.
    EXPECT_EQ(parser.valueAt(row.values.size()), nullptr);
}

// The label becomes part of the test name, so GoogleTest needs it to be unique within the table
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, VovParserTable, ::testing::ValuesIn(parseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.label; });

TEST(VovParser, NumbersReadAsTheSwitcherWritesThem)
{
    // Reading stops at the first character that is no digit, so "12x" is 12 and "x" is 0.
    // 99999999999 does not fit 32 bits and gives 0, not the nearest limit.
    const std::vector<std::pair<std::string, std::int32_t>> rows = {
        {"3", 3}, {"-1", -1}, {"+4", 4}, {"12x", 12}, {"x", 0}, {"", 0}, {"99999999999", 0}};
    for (const auto& [text, value] : rows)
        EXPECT_EQ(VOVCommandParser::number(text), value) << text;
}

// ---------------------------------------------------------------- requests

struct RequestCase
{
    const char* label;
    bool idks;
    // In these rows 0 sets a value, 1 asks for the current state, 5 sends the address as the line,
    // and 7 queues nothing.
    int kind;
    std::string address;
    std::string value;
    std::string key;  // empty: nothing is queued
    std::string line;
};

void PrintTo(const RequestCase& row, std::ostream* out)
{
    *out << row.label;
}

// Switching off rewrites a different field by command: "@SSW,3,2" with value 0 sends "@SSW,0,2",
// clearing the input, while "@SBM,1,2" sends "@SBM,1,0", clearing the mode. The key keeps the
// original address in both cases. A get drops the output and asks for the whole list, so "@SDS,2"
// becomes "@GDS". For larger exception numbers 64 is added to get the character: 35 gives 99, "c";
// 62 gives 126, "~"; 63 would give 127, which is not printable, so nothing is queued.
const std::vector<RequestCase> requestCases = {
    {"Crosspoint", false, 0, "@SSW,3,2", "1", "@SSW,3,2", "@SSW,3,2\r\n"},
    {"CrosspointOff", false, 0, "@SSW,3,2", "0", "@SSW,3,2", "@SSW,0,2\r\n"},
    {"CrosspointOffOfTwoDigitOutput", false, 0, "@SSW,12,10", "0", "@SSW,12,10", "@SSW,0,10\r\n"},
    {"CrosspointWithoutOutput", false, 0, "@SSW,3", "0", "", ""},
    {"BlankModeOff", false, 0, "@SBM,1,2", "0", "@SBM,1,2", "@SBM,1,0\r\n"},
    {"BlankModeOffOfTwoDigitOutput", false, 0, "@SBM,12,3", "0", "@SBM,12,3", "@SBM,12,0\r\n"},
    {"BlankModeOn", false, 0, "@SBM,1,2", "1", "@SBM,1,2", "@SBM,1,2\r\n"},
    {"ZoomModeOff", false, 0, "@SZM,2,4", "0", "@SZM,2,4", "@SZM,2,0\r\n"},
    {"ModeWithoutMode", false, 0, "@SBM,1", "0", "", ""},
    {"Display", false, 0, "@SDS,1", "3", "@SDS,1", "@SDS,1,3\r\n"},
    {"Freeze", false, 0, "@SFZ,2", "1", "@SFZ,2", "@SFZ,2,1\r\n"},
    {"Preset", false, 0, "@SPS", "7", "@SPS", "@SPS,7\r\n"},
    {"PictureOfTheSwitcher", false, 0, "@SPI,1", "3", "@SPI,1", "@SPI,1,3\r\n"},
    {"ValueWithAnotherCommand", false, 0, "@SDS,1", "3\r\n@RCM,1", "", ""},
    {"ValueThatIsAFormat", false, 0, "@SDS,1", "%s%n", "", ""},
    {"ValueThatIsNoNumber", false, 0, "@SDS,1", "3,4", "", ""},
    {"EmptyValue", false, 0, "@SDS,1", "", "", ""},
    {"ExceptionAsCharacter", false, 0, "@EXC,35", "", "@EXC,35", "@EXC,c\r\n"},
    {"ExceptionAsNumber", false, 0, "@EXC,5", "", "@EXC,5", "@EXC,5\r\n"},
    {"LastPrintableException", false, 0, "@EXC,62", "", "@EXC,62", "@EXC,~\r\n"},
    {"ExceptionBeyondPrintable", false, 0, "@EXC,63", "", "", ""},
    {"ExceptionFarBeyond", false, 0, "@EXC,200", "", "", ""},
    {"ExceptionBeyondAnyNumber", false, 0, "@EXC,99999999999999999999", "", "", ""},
    {"ExceptionWithoutNumber", false, 0, "@EXC,x", "", "", ""},
    {"ExceptionAlone", false, 0, "@EXC", "", "", ""},
    {"Identity", false, 0, "@GIV", "", "@GIV", "@GIV\r\n"},
    {"PercentSignsAreSentAsTheyAre", false, 5, "@RCM,%s%n", "1", "@RCM,%s%n", "@RCM,%s%n\r\n"},
    {"AddressWithALineEnd", false, 0, "@SSW,3,2\r\n@RCM,1", "1", "", ""},
    {"AddressWithoutAtSign", false, 0, "SSW,3,2", "1", "", ""},
    {"LowerCaseCommand", false, 0, "@ssw,3,2", "1", "", ""},
    {"EmptyField", false, 0, "@SSW,,2", "1", "", ""},
    {"EmptyAddress", false, 0, "", "1", "", ""},
    {"GetOfACrosspoint", false, 1, "@SSW,3,2", "", "@GSW", "@GSW\r\n"},
    {"GetOfThePreset", false, 1, "@SPS", "", "@GPS", "@GPS\r\n"},
    {"GetOfADisplay", false, 1, "@SDS,2", "", "@GDS", "@GDS\r\n"},
    {"GetOfSomethingElse", false, 1, "@SBM,1,2", "", "", ""},
    {"Recall", false, 5, "@RCM,3", "", "@RCM,3", "@RCM,3\r\n"},
    {"OtherKind", false, 7, "@RCM,3", "", "", ""},
    {"PictureModeOff", true, 0, "@SPI,1,3", "0", "@SPI,1,3", "@SPI,1,0\r\n"},
    {"PictureModeOn", true, 0, "@SPI,1,3", "1", "@SPI,1,3", "@SPI,1,3\r\n"},
    {"SingleDisplay", true, 0, "@SDS", "4", "@SDS", "@SDS,4\r\n"},
    {"VariantCrosspoint", true, 0, "@SSW,3,2", "0", "@SSW,3,2", "@SSW,0,2\r\n"},
};

// Neither type connects on construction, so the address passed here is never contacted by these
// tests.
std::unique_ptr<VOVDevice> makeSwitcher(bool idks, IDeviceDelegate* delegate = nullptr)
{
    if (idks)
        return std::make_unique<IDKSDevice>(delegate, 0x7F000002u, 0x7F000002u, kModel, kModel);
    return std::make_unique<VOVDevice>(delegate, 0x7F000002u, 0x7F000002u, kModel, kModel);
}

class VovRequestTable : public ::testing::TestWithParam<RequestCase>
{
};

TEST_P(VovRequestTable, QueuesItsLine)
{
    const RequestCase& row = GetParam();
    // The switcher is a temporary that is gone after this statement, so the request has to hold
    // its own key and line.
    const auto request = makeSwitcher(row.idks)->makeRequest(row.kind, row.address, row.value);
    if (row.key.empty()) {
        // The streamed line is evaluated just when the check fails, which is when a request
        // exists, so the dereference is never reached on an empty one.
        EXPECT_FALSE(request) << request->line;
        return;
    }
    // Stops the test here, since the next lines dereference the request.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->key, row.key);
    EXPECT_EQ(request->line, row.line);
}

INSTANTIATE_TEST_SUITE_P(Requests, VovRequestTable, ::testing::ValuesIn(requestCases),
                         [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.label; });

// ---------------------------------------------------------------- replies

struct Value
{
    std::string address;
    std::int32_t value;

    bool operator==(const Value& other) const { return address == other.address && value == other.value; }
    friend void PrintTo(const Value& v, std::ostream* out) { *out << v.address << " = " << v.value; }
};
using Values = std::vector<Value>;

// Nine crosspoint records of one output, the given input on.
Values output(int number, int input)
{
    Values values;
    // Input 0 gets a record too: output(2, 0) expects "@SSW,0,2" to be 1 and inputs 1 to 8 to be
    // 0.
    for (int j = 0; j < 9; ++j)
        values.push_back({"@SSW," + std::to_string(j) + "," + std::to_string(number), j == input ? 1 : 0});
    return values;
}

// Modes count from 1, so selected 0 matches none and expects every mode to be off. The stem must
// end in a comma, as the number is appended directly.
Values modes(const std::string& stem, int count, int selected)
{
    Values values;
    for (int j = 1; j <= count; ++j)
        values.push_back({stem + std::to_string(j), j == selected ? 1 : 0});
    return values;
}

Values operator+(Values a, const Values& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ReplyCase
{
    const char* label;
    bool idks;
    std::string line;
    // The key of the request being answered. It affects the result: "@SBM,1,2" makes four records
    // for the key "@SBM,1,2" but none for "@SBM".
    std::string key;
    Values expected;
};

void PrintTo(const ReplyCase& row, std::ostream* out)
{
    *out << row.label;
}

// A matrix reply holds two values per output, and the first of each pair selects the input:
// "@GSW,2,0,3" sets output 1 to input 2 and drops the lone 3. An input of -1 skips its output
// without shifting the next, and text reads as input 0. Outputs in "@GBM" count from 1, whereas
// the variant's "@GPI" counts them from 0. The variant also reports just the first value of
// "@GDS", under an address without an output.
const std::vector<ReplyCase> replyCases = {
    {"Matrix", false, "@GSW,2,0,0,0\r\n", "@GSW", output(1, 2) + output(2, 0)},
    {"MatrixWithAHalfPair", false, "@GSW,2,0,3\r\n", "@GSW", output(1, 2)},
    {"MatrixWithUnknownOutput", false, "@GSW,-1,0,3,3\r\n", "@GSW", output(2, 3)},
    {"MatrixOfText", false, "@GSW,x,y\r\n", "@GSW", output(1, 0)},
    {"Crosspoint", false, "@SSW,3,2\r\n", "@SSW,3,2", {{"@SSW,3,2", 1}}},
    {"CrosspointOfAllOutputs", false, "@SSV,3,0\r\n", "@SSV,3,0", {{"@SSV,3,0", 0}}},
    {"ShortCrosspoint", false, "@SSW,3\r\n", "@SSW,3,2", {}},
    {"BlankModes", false, "@GBM,3,1\r\n", "@GBM", modes("@SBM,1,", 4, 3) + modes("@SBM,2,", 4, 1)},
    {"ZoomModes", false, "@GZM,2\r\n", "@GZM", modes("@SZM,1,", 4, 2)},
    {"BlankModeSetOff", false, "@SBM,1,0\r\n", "@SBM,1,2", modes("@SBM,1,", 4, 0)},
    {"BlankModeSetOn", false, "@SBM,1,2\r\n", "@SBM,1,2", modes("@SBM,1,", 4, 2)},
    {"BlankModeOfTwoDigitOutput", false, "@SBM,12,3\r\n", "@SBM,12,3", modes("@SBM,12,", 4, 3)},
    {"BlankModeSetWithoutSecondValue", false, "@SBM,1\r\n", "@SBM,1,2", {}},
    {"BlankModeSetForAKeyWithoutMode", false, "@SBM,1,2\r\n", "@SBM", {}},
    {"Display", false, "@SDS,1,3\r\n", "@SDS,1", {{"@SDS,1", 3}}},
    {"DisplayWithoutSecondValue", false, "@SDS,1\r\n", "@SDS,1", {}},
    {"Freeze", false, "@SFZ,2,1\r\n", "@SFZ,2", {{"@SFZ,2", 1}}},
    {"Key", false, "@SSK,1,9\r\n", "@SSK,1", {{"@SSK,1", 9}}},
    {"Displays", false, "@GDS,5,6\r\n", "@GDS", {{"@SDS,1", 5}, {"@SDS,2", 6}}},
    {"Freezes", false, "@GFZ,1\r\n", "@GFZ", {{"@SFZ,1", 1}}},
    {"Pictures", false, "@GPI,1,2\r\n", "@GPI", {{"@SPI,1", 1}, {"@SPI,2", 2}}},
    {"Preset", false, "@GPS,4\r\n", "@GPS", {{"@SPS", 4}}},
    {"PresetSet", false, "@SPS,x\r\n", "@SPS", {{"@SPS", 0}}},
    {"Error", false, "@ERR,1\r\n", "@GSW", {}},
    {"IdentityAgain", false, "@GIV,VS-1\r\n", "@GIV", {}},
    {"KeyGet", false, "@GSK,1\r\n", "@GSK", {}},
    {"NoLineEnd", false, "@GPS,4", "@GPS", {}},
    {"UnknownCommand", false, "@XYZ,4\r\n", "@GPS", {}},
    {"VariantDisplays", true, "@GDS,5,6\r\n", "@GDS", {{"@SDS", 5}}},
    {"VariantDisplay", true, "@SDS,7\r\n", "@SDS", {{"@SDS", 7}}},
    {"VariantEmptyDisplays", true, "@GDS,\"\"\r\n", "@GDS", {{"@SDS", 0}}},
    {"VariantPictureSet", true, "@SPI,1,3\r\n", "@SPI,1,3", modes("@SPI,1,", 5, 3)},
    {"VariantPictureSetOff", true, "@SPI,1,0\r\n", "@SPI,1,3", modes("@SPI,1,", 5, 0)},
    {"VariantPictures", true, "@GPI,2,5\r\n", "@GPI", modes("@SPI,0,", 5, 2) + modes("@SPI,1,", 5, 5)},
    {"VariantMatrix", true, "@GSW,4,4\r\n", "@GSW", output(1, 4)},
};

class VovReplyTable : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(VovReplyTable, BecomesValueRecords)
{
    const ReplyCase& row = GetParam();
    // Declared before the switcher so that it is destroyed after it, because the switcher reports
    // to it through a plain pointer.
    ReceiverRecordLog log;
    const auto switcher = makeSwitcher(row.idks, &log);
    // Replies are dropped until the identity has been accepted, so without this step every row
    // would give no records.
    switcher->analyseMessage("@GIV,VS-1\r\n", "@GIV");
    ASSERT_TRUE(switcher->isConnected());
    // Leaves just what the row's own line produces.
    log.clear();
    switcher->analyseMessage(row.line.c_str(), row.key);
    Values values;
    for (const auto& record : log.all<NormalReceiveData>()) {
        EXPECT_EQ(record->kind, ReceiveData::GetNReply);
        values.push_back({record->address, record->value});
    }
    // The order counts as well as the content: records are expected by output, then by input or
    // mode.
    EXPECT_EQ(values, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Replies, VovReplyTable, ::testing::ValuesIn(replyCases),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.label; });

// ---------------------------------------------------------------- model

TEST(VovModel, OnlyTheIdentityOfTheExpectedModelConnects)
{
    // The first value must equal the model exactly, including case. Quotes are removed before the
    // comparison and further values are ignored, so "@GIV,VS-1,2" connects. The right name under
    // another command, or without a line end, does not.
    const std::vector<std::pair<std::string, bool>> rows = {
        {"@GIV,VS-1\r\n", true},    {"@GIV,VS-2\r\n", false}, {"@GIV,VS-1x\r\n", false},
        {"@GIV,vs-1\r\n", false},   {"@GPS,VS-1\r\n", false}, {"@GIV,\"VS-1\"\r\n", true},
        {"@GIV,VS-1,2\r\n", true},  {"@GIV,VS-1", false}};
    for (const auto& [line, connects] : rows) {
        ReceiverRecordLog log;
        const auto switcher = makeSwitcher(false, &log);
        switcher->analyseMessage("@GPS,4\r\n", "@GPS"); // before the identity: dropped
        switcher->analyseMessage(line.c_str(), "@GIV");
        EXPECT_EQ(switcher->isConnected(), connects) << line;
        EXPECT_EQ(log.count(ReceiveData::Connected), connects ? 1 : 0) << line;
        // The preset sent before the identity must not turn up later either, even in rows that go
        // on to connect.
        EXPECT_TRUE(log.all<NormalReceiveData>().empty()) << line;
    }
}

} // namespace
