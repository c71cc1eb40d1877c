/*
 * Checks how the text of a drag-and-drop payload is read into widget types, models, positions and
 * parameter identifiers. Small builders nest JSON text from device to entry to payload, and each
 * table row pairs such a text with a reader and the string it must give. Adapters turn parser
 * functions of different signatures into that one reader form, so a single test body serves the
 * whole table. A separate test covers the function that fills a parameter query with the parser's
 * keys.
 */
#include "Controller/DragAndDropParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using Parser = DragAndDropParser;

// The widgets argument is the text of a JSON array and is inserted as it stands, so a row can also
// pass an empty or uneven list.
std::string payload(const std::string& widgets, const std::string& application = "QRVEditor",
                    const std::string& type = "widget")
{
    return R"({"source":{"application":")" + application + R"(","type":")" + type + R"(","widget":)" + widgets
           + "}}";
}

// One device object of one widget entry.
std::string device(const std::string& members, const std::string& model = "QRV3", const std::string& id = "5")
{
    // The comma is written only when there are members, so device("") is still valid JSON with
    // just a model and an identifier.
    return R"({"model":")" + model + R"(","identifier":")" + id + "\"" + (members.empty() ? "" : ",") + members + "}";
}

std::string entry(const std::string& devices)
{
    return R"({"device":[)" + devices + "]}";
}

// Numbers are given as JSON strings because the parser reads a bare number as empty text. The
// element 3 and parameter 12 serve the matrix processor identifier InCh/3/12, the name Gain the
// mixing engine identifier InCh/Gain.
const std::string kParameter = R"("parameter":[{"category":"InCh","componentid":"C7","componentlabel":"Ch 1",)"
                               R"("elementno":"3","paramno":"12","paramname":"Gain","address":"","x":"4","y":"2"}])";
// The meter id is split at its last underscore into Level_Post and 5. The meter has no x member,
// and its suffix takes that place.
const std::string kMeter = R"("meter":[{"category":"Mtr","componentid":"C9","meterid":"Level_Post_5"}])";
// The member "no" is a position in the list counted from 0, so 1 selects g1, the second group.
const std::string kSnapshotGroups = R"("snapshotgroup":[{"category":"Sg","no":"1","list":[)"
                                    R"({"snapshotgroupid":"g0","name":"Zero"},{"snapshotgroupid":"g1","name":"One"},)"
                                    R"({"snapshotgroupid":"g2","name":"Two"}]}])";

// One row: a payload, a reading of entry 1 (or the whole payload), and what
// it must give.
struct ParseCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and consist
    // of letters and digits.
    const char* name;
    std::string text;
    std::function<std::string(const std::string&)> read;
    std::string expected;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its name instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ParseCase& row)
{
    return out << row.name;
}

class DragAndDropParserTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(DragAndDropParserTest, ReadsThePayload)
{
    EXPECT_EQ(GetParam().read(GetParam().text), GetParam().expected);
}

// Binds a reader to entry 1. Entries are counted from 1, and those without a device are skipped in
// the count.
std::function<std::string(const std::string&)> first(std::string (*reader)(const std::string&, int))
{
    return [reader](const std::string& text) { return reader(text, 1); };
}

std::function<std::string(const std::string&)> valid()
{
    return [](const std::string& text) { return Parser::isValidData(text) ? "valid" : "invalid"; };
}

std::function<std::string(const std::string&)> count()
{
    return [](const std::string& text) { return std::to_string(Parser::getWidgetCount(text)); };
}

std::function<std::string(const std::string&)> snapshotGroup()
{
    // Both outputs start with a marker text, so a row can tell that the parser left them alone
    // from the case where it emptied them.
    return [](const std::string& text) {
        std::string id = "unchanged";
        std::string name = "unchanged";
        Parser::getSnapshotGroup(id, name, text, 1);
        return id + " " + name;
    };
}

// The rows fix results that are easy to mix up. The widget type comes from the last device that
// has one, but the identifier and y from the first device alone. For x, "-1" means that no member
// array was found, an empty text that the parameter has no x, and "0" is the fixed answer for a
// snapshot group. A missing element number leaves its place empty, as in InCh//12. The group
// number 99999999999 does not fit a 32-bit int and must leave the outputs unchanged. Entry 0
// selects nothing, so "-1" for x joined with an empty model gives "-1".
INSTANTIATE_TEST_SUITE_P(
    Table, DragAndDropParserTest,
    testing::Values(
        ParseCase{"Valid", payload("[]"), valid(), "valid"},
        ParseCase{"OtherDesignTool", payload("[]", "DEZirode"), valid(), "valid"},
        ParseCase{"TypeListIsNotValid", payload("[]", "QRVEditor", "list"), valid(), "invalid"},
        ParseCase{"ApplicationInOtherCase", payload("[]", "qrveditor"), valid(), "invalid"},
        ParseCase{"NotJson", "{not json", valid(), "invalid"},
        ParseCase{"EntriesWithoutDeviceAreNotCounted",
                  payload("[{\"x\":1}," + entry(device(kParameter)) + "]"), count(), "1"},
        ParseCase{"EntryOneIsTheFirstWithADevice",
                  payload("[{\"x\":1}," + entry(device(kParameter, "QJW7-D")) + "]"), first(Parser::getModel),
                  "QJW7-D"},
        ParseCase{"MeterBeforeParameterInOneDevice", payload("[" + entry(device(kParameter + "," + kMeter)) + "]"),
                  first(Parser::getWidgetType), "meter"},
        ParseCase{"ALaterDeviceOverridesTheType",
                  payload("[" + entry(device(kParameter) + "," + device(kMeter, "ZGN7", "9")) + "]"),
                  first(Parser::getWidgetType), "meter"},
        ParseCase{"ModelFromTheFirstDevice",
                  payload("[" + entry(device(kParameter) + "," + device(kMeter, "ZGN7", "9")) + "]"),
                  first(Parser::getIdentifier), "5"},
        ParseCase{"NumberInsteadOfTextReadsEmpty",
                  payload("[" + entry(device(R"("preset":[{"no":3}])")) + "]"), first(Parser::getPresetNo), ""},
        ParseCase{"MeterIdPrefixKeepsTheFirstUnderscore", payload("[" + entry(device(kMeter)) + "]"),
                  first(Parser::getMeterIdPrefix), "Level_Post"},
        ParseCase{"MeterIdSuffix", payload("[" + entry(device(kMeter)) + "]"), first(Parser::getMeterIdSuffix), "5"},
        ParseCase{"MeterIdWithoutUnderscore", payload("[" + entry(device(R"("meter":[{"meterid":"Solo"}])")) + "]"),
                  first(Parser::getMeterIdSuffix), "Solo"},
        ParseCase{"MeterXIsTheSuffix", payload("[" + entry(device(kMeter)) + "]"), first(Parser::getX), "5"},
        ParseCase{"SnapshotGroupXIsZero", payload("[" + entry(device(kSnapshotGroups)) + "]"), first(Parser::getX),
                  "0"},
        ParseCase{"NoMemberArrayGivesMinusOne", payload("[" + entry(device("")) + "]"), first(Parser::getX), "-1"},
        ParseCase{"YComesOnlyFromTheFirstDevice",
                  payload("[" + entry(device("") + "," + device(kParameter)) + "]"), first(Parser::getY), "-1"},
        ParseCase{"ParameterWithoutXGivesEmpty",
                  payload("[" + entry(device(R"("parameter":[{"category":"A","y":"1"}])")) + "]"), first(Parser::getX),
                  ""},
        ParseCase{"ParameterX", payload("[" + entry(device(kParameter)) + "]"), first(Parser::getX), "4"},
        ParseCase{"SnapshotGroupSelectsByPosition", payload("[" + entry(device(kSnapshotGroups)) + "]"),
                  snapshotGroup(), "g1 One"},
        ParseCase{"SnapshotGroupBeyondTheList",
                  payload("[" + entry(device(R"("snapshotgroup":[{"no":"5","list":[{"snapshotgroupid":"g0"}]}])")) + "]"),
                  snapshotGroup(), "unchanged unchanged"},
        ParseCase{"SnapshotGroupNotANumber",
                  payload("[" + entry(device(R"("snapshotgroup":[{"no":"99999999999","list":[]}])")) + "]"),
                  snapshotGroup(), "unchanged unchanged"},
        ParseCase{"IdentifierOfComponentAndAddress",
                  payload("[" + entry(device(R"("parameter":[{"componentid":"C7","address":"Gain"}])")) + "]"),
                  first(Parser::getParamIdentifier), "C7/Gain"},
        ParseCase{"MatrixProcessorIdentifierWithoutElement",
                  payload("[" + entry(device(R"("parameter":[{"category":"InCh","paramno":"12"}])")) + "]"),
                  first(Parser::getParamIdentifierQJW), "InCh//12"},
        ParseCase{"MatrixProcessorIdentifier", payload("[" + entry(device(kParameter)) + "]"),
                  first(Parser::getParamIdentifierQJW), "InCh/3/12"},
        ParseCase{"MixingEngineParameter", payload("[" + entry(device(kParameter)) + "]"),
                  first(Parser::getParamIdentifierZGN), "InCh/Gain"},
        ParseCase{"MixingEngineMeter", payload("[" + entry(device(kMeter)) + "]"),
                  first(Parser::getParamIdentifierZGN), "Mtr/Level_Post"},
        ParseCase{"MixingEnginePresetIsEmpty", payload("[" + entry(device(R"("preset":[{"no":"3"}])")) + "]"),
                  first(Parser::getParamIdentifierZGN), ""},
        ParseCase{"GenericSnapshotIsEmpty", payload("[" + entry(device(R"("snapshot":[{"no":"3"}])")) + "]"),
                  first(Parser::getParamIdentifier), ""},
        ParseCase{"LinkMasterOfTheMatrixProcessor",
                  payload("[" + entry(device(R"("linkmaster":[{"linkid":"7","linktype":"gain"}])")) + "]"),
                  first(Parser::getParamIdentifierQJW), "linkmaster_gain"},
        ParseCase{"EntryZeroSelectsNothing", payload("[" + entry(device(kParameter)) + "]"),
                  [](const std::string& text) { return Parser::getX(text, 0) + Parser::getModel(text, 0); }, "-1"},
        ParseCase{"CategoryFollowsTheType", payload("[" + entry(device(kMeter)) + "]"), first(Parser::getCategory),
                  "Mtr"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(DragAndDropParser, FillsTheFifteenParserKeys)
{
    const std::string text = payload("[" + entry(device(kSnapshotGroups)) + "]");
    // Starts with one parser key holding an old value and one key that is not the parser's, to
    // show that the first is overwritten and the second kept.
    ParamQuery query{{"KeyParserCompId", std::string("old")}, {"model", std::string("kept")}};
    Parser::fillParserKeys(query, text, 1);
    // Fifteen parser keys and "model" make 16; KeyParserCompId was there before and is not added
    // twice.
    EXPECT_EQ(query.size(), 16u);
    EXPECT_EQ(paramQueryGetString(query, "KeyParserWidgetType"), "snapshotgroup");
    EXPECT_EQ(paramQueryGetString(query, "KeyParserDeviceUnitID"), "5");
    // A snapshot group has no component id, so the old value must be replaced by an empty text.
    // Leaving it would carry data over from an earlier drop.
    EXPECT_EQ(paramQueryGetString(query, "KeyParserCompId"), "");
    EXPECT_EQ(paramQueryGetString(query, "KeyParserXdata"), "0");
    // The payload's "no" is 1, which selects the second list element, g1 with the name One.
    EXPECT_EQ(paramQueryGetString(query, "KeyParserSnapGroupId"), "g1");
    EXPECT_EQ(paramQueryGetString(query, "KeyParserSnapGroupName"), "One");
    EXPECT_EQ(paramQueryGetString(query, "model"), "kept");
}

} // namespace
