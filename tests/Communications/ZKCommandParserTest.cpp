// The telephone event parser of the conference devices, as a table: the
// documented examples, quoted commas, empty pieces and texts it does not
// recognise.

#include "Controller/Communications/ZK/ZKCommandParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using TRLN_Communications::ZKCommandParser;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A row is one call of analyse together with the complete state it must leave: result, type, key,
// value and pairs in order. Rows with recognised set to false fill these in too, so P::None with
// empty strings and {} proves that a refused text leaves nothing half-read behind.
struct EventCase
{
    // Also serves as the name of the generated test, so it must be unique in the table and consist
    // of letters and digits; GoogleTest refuses names with blanks or punctuation.
    const char* label;
    const char* name;
    const char* text;
    bool recognised;
    int type;
    std::string key;
    std::string value;
    Pairs pairs;
    // Defaulted so that a row can end at its pairs. As an empty list means "not compared", a row
    // cannot demand that there are no arguments.
    std::vector<std::string> arguments{}; // checked when not empty
};

// GoogleTest finds this through the namespace of EventCase and prints the label in failure
// messages in place of the raw bytes of the struct.
void PrintTo(const EventCase& row, std::ostream* out)
{
    *out << row.label;
}

using P = ZKCommandParser;

// Where a row's number goes can be seen from "7 name=\"Berg, Anna\",mobile=0170111": the 7 before
// the blank becomes key, the comma inside the quotes does not split, and two pairs remain. A text
// without a row number, such as "sip1=calling,sip2=idle", leaves key empty.
const std::vector<EventCase> eventCases = {
    // The documented examples.
    {"CallStatusPairs", "zk:changedcallstatus", "sip1=calling,sip2=idle", true, P::ChangedCallStatus, "", "",
     {{"sip1", "calling"}, {"sip2", "idle"}}},
    {"ContactRowWithQuotedComma", "zk:getcallcontacts", "7 name=\"Berg, Anna\",mobile=0170111", true,
     P::GetCallContacts, "7", "", {{"name", "Berg, Anna"}, {"mobile", "0170111"}}},
    {"RecentRowWithoutRowNumber", "zk:getcallrecents", "x12 number=0301234", false, P::None, "", "", {}},
    {"SetMute", "zk:setcallconfig", "mute=on", true, P::SetCallConfigMute, "mute", "on", {}},
    {"SetUnknownKey", "zk:setcallconfig", "bass=3", false, P::None, "", "", {}},
    {"ChangedConfigKeepsTheFirstPair", "zk:changedcallconfig", "mute=on,vol=5", true, P::ChangedCallConfig, "mute",
     "on", {{"mute", "on"}}},
    {"TwoCommasAddNoPiece", "zk:getcallstatus", "sip1=idle,,sip2=idle", true, P::GetCallStatus, "", "",
     {{"sip1", "idle"}, {"sip2", "idle"}}, {"sip1=idle", "sip2=idle"}},
    {"EmptyQuotesAddAnEmptyPiece", "zk:getcallstatus", "\"\",sip1=idle", true, P::GetCallStatus, "", "",
     {{"sip1", "idle"}}, {"", "sip1=idle"}},
    // Quotes, escapes and where a pair splits.
    {"EscapedQuoteInAName", "zk:changedcallcontacts", "3 name=\"Jo \\\"DJ\\\" Dorn\"", true,
     P::ChangedCallContacts, "3", "", {{"name", "Jo \"DJ\" Dorn"}}},
    {"PairSplitsAtTheLastEquals", "zk:getcallstatus", "a=b=c", true, P::GetCallStatus, "", "", {{"a=b", "c"}}},
    {"PieceWithoutKeyIsNoPair", "zk:getcallconfig", "=on,vol=3", true, P::GetCallConfig, "", "", {{"vol", "3"}}},
    {"PieceWithoutEqualsIsNoPair", "zk:getcallstatus", "sip1=idle,garbage", true, P::GetCallStatus, "", "",
     {{"sip1", "idle"}}},
    {"EmptyValue", "zk:getcallstatus", "ownid=", true, P::GetCallStatus, "", "", {{"ownid", ""}}},
    // Call actions.
    {"DialCarriesNoPairs", "zk:callaction", "dial=sip1:0301234", true, P::CallDial, "", "", {}},
    {"HangUp", "zk:callaction", "hangup=sip1", true, P::CallHangUp, "hangup", "sip1", {{"hangup", "sip1"}}},
    {"ConferenceHold", "zk:callaction", "holorresumeconf=1", true, P::CallHoldOrResumeConference,
     "holorresumeconf", "1", {{"holorresumeconf", "1"}}},
    {"UnknownCallAction", "zk:callaction", "fly=sip1", false, P::None, "", "", {}},
    // Single-value events take the whole text.
    {"LatestRecentIndex", "zk:getlatestcallrecentindex", "120", true, P::LatestRecentIndex, "", "120", {}},
    {"BluetoothStatusWithComma", "zk:bluetoothstatus", "pairing,x=1", true, P::BluetoothStatus, "",
     "pairing,x=1", {}},
    {"GetBluetoothStatus", "zk:getbluetoothstatus", "connected", true, P::GetBluetoothStatus, "", "connected", {}},
    {"BluetoothPairingEmpty", "zk:bluetoothpairing", "", true, P::BluetoothPairing, "", "", {}},
    {"ClearRecents", "zk:clearcallrecents", "", true, P::ClearCallRecents, "", "", {}},
    // List rows.
    {"RecentRowOfThreeDigits", "zk:getcallrecents", "120 number=0301234,type=incoming", true, P::GetCallRecents,
     "120", "", {{"number", "0301234"}, {"type", "incoming"}}},
    {"RowNumberOfFourDigits", "zk:getcallrecents", "1200 number=1", false, P::None, "", "", {}},
    {"RowWithoutPairs", "zk:changedcallcontacts", "7 ", true, P::ChangedCallContacts, "7", "", {}},
    {"RowWithoutBlank", "zk:changedcallrecents", "7", false, P::None, "", "", {}},
    {"RowWithLineEnd", "zk:getcallcontacts", "7 name=a\nb", false, P::None, "", "", {}},
    {"RowEventNameMustBeWhole", "xzk:getcallcontacts", "7 name=a", false, P::None, "", "", {}},
    // Texts not recognised.
    {"UnknownEvent", "zk:makecoffee", "cups=2", false, P::None, "", "", {}},
    {"NoPairInText", "zk:getcallstatus", "idle", false, P::None, "", "", {}},
    {"EmptyText", "zk:getcallconfig", "", false, P::None, "", "", {}},
    {"EmptyName", "", "a=b", false, P::None, "", "", {}},
    {"PairWithLineEnd", "zk:getcallstatus", "sip1=idle\r", false, P::None, "", "", {}},
};

class ZKCommandParserTable : public ::testing::TestWithParam<EventCase>
{
};

// Each row gets a parser of its own, so no row depends on what an earlier one left behind. The
// checks are EXPECTs, which lets one run show every field that differs.
TEST_P(ZKCommandParserTable, ReadsTheEvent)
{
    const EventCase& row = GetParam();
    ZKCommandParser parser;
    EXPECT_EQ(parser.analyse(row.name, row.text), row.recognised);
    EXPECT_EQ(parser.type, row.type);
    EXPECT_EQ(parser.key, row.key);
    EXPECT_EQ(parser.value, row.value);
    Pairs pairs;
    // Rebuilds the list through the index accessors, so order counts as well as content:
    // "sip1=calling,sip2=idle" is read at 0 and 1 and must equal the row's pairs in that sequence.
    for (std::size_t i = 0; i < parser.pairCount(); ++i)
        pairs.emplace_back(parser.keyAt(i), parser.valueAt(i));
    EXPECT_EQ(pairs, row.pairs);
    // One past the last pair both accessors must answer null rather than read beyond the end. For
    // a row without pairs this is index 0.
    EXPECT_EQ(parser.keyAt(parser.pairCount()), nullptr);
    EXPECT_EQ(parser.valueAt(parser.pairCount()), nullptr);
    // The arguments keep pieces that are no pair: "\"\",sip1=idle" gives one pair but two
    // arguments, the first of them empty.
    if (!row.arguments.empty()) {
        EXPECT_EQ(parser.arguments, row.arguments);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, ZKCommandParserTable, ::testing::ValuesIn(eventCases),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.label; });

// A null pointer must be refused, not dereferenced. The two calls use separate parsers, so the
// type checked at the end stems from the call with the missing text alone.
TEST(ZKCommandParser, RefusesAMissingNameOrText)
{
    ZKCommandParser noName;
    EXPECT_FALSE(noName.analyse(nullptr, "a=b"));
    ZKCommandParser noText;
    EXPECT_FALSE(noText.analyse("zk:getcallstatus", nullptr));
    EXPECT_EQ(noText.type, ZKCommandParser::None);
}

} // namespace
