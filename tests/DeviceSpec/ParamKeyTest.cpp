/*
 * Follows a parameter key from its text form to the answers of the query front end. The first
 * tests work on key records and on splitting, reading and formatting key texts, with no spec files
 * involved. The next group sends such texts as "param key" queries to a demo folder that is loaded
 * once and shared, and checks names, addresses, channel counts and built keys. The last tests
 * write small folders of their own for identifiers and captions that need special data. Queries
 * find their model by name, so a folder has to be loaded before they can answer.
 */
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/InternalParamKey.h"
#include "DeviceSpec/ParamKeyText.h"
#include "DeviceSpec/ParamQuery.h"
#include "DeviceSpec/PublicParamKey.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

using Device::CExtract;
using Device::ChannelCaptionList;
using Device::CSpecManager;
using Device::InternalParamKey;
using Device::ParamKeyText;
using Device::PublicParamKey;
using Device::TextList;

namespace {

// A loaded folder with its query front end, key kinds registered.
struct LoadedFolder
{
    explicit LoadedFolder(const std::filesystem::path& folder)
        : manager(folder)
        , extract(*manager.getExtract())
    {
        // The result is kept in a member because a fatal gtest assertion cannot be used in a
        // constructor; a test that depends on the data can assert on it.
        loaded = manager.loadAll();
    }

    // Must stay declared before extract: members are initialised in declaration order, and extract
    // is bound to an object obtained from manager.
    CSpecManager manager;
    const CExtract& extract;
    bool loaded = false;
};

ParamQuery keyQuery(const std::string& model, const std::string& key)
{
    return ParamQuery{{"model", model}, {"param key", key}};
}

// What a key text names, as far as the front end shows it: the address
// indexes it writes out (text x for a channel text) and the parameter's name.
struct Parsed
{
    ParamQuery channels;
    std::string name;
};

Parsed parse(const CExtract& extract, const std::string& model, const std::string& key)
{
    Parsed parsed;
    const ParamQuery query = keyQuery(model, key);
    extract.getParamKeyChannels(parsed.channels, query);
    // The name lookup runs inside outputOf and the captured text is dropped, so a report about a
    // key that names nothing does not clutter the test output. Tests that care about reports
    // capture them themselves.
    SpecTest::outputOf([&] { parsed.name = extract.getName(query); });
    return parsed;
}

// Expected value for a text that names a key. A text that names none leaves the query empty, which
// is not the same as channels(-1, -1).
ParamQuery channels(ParamValue x, std::int32_t y)
{
    return ParamQuery{{"x", std::move(x)}, {"y", y}};
}

} // namespace

// ---- Key records ----

TEST(ParamKeyRecordTest, WellFormedKeys)
{
    // A key needs an identifier and at least one of adr_x, adr_y or a channel text. An address of
    // -1 counts as not given, while 0 is a real address.
    const struct
    {
        InternalParamKey key;
        bool wellFormed;
    } cases[] = {
        {InternalParamKey(), false},
        {InternalParamKey("InGain", -1, -1, ""), false},
        {InternalParamKey("InGain", 0, -1, ""), true},
        {InternalParamKey("InGain", -1, 0, ""), true},
        {InternalParamKey("InGain", -1, -1, "Left"), true},
        {InternalParamKey("", 0, 0, "Left"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key.isWellFormed(), c.wellFormed)
            << c.key.identifier << " " << c.key.adrX << " " << c.key.adrY << " " << c.key.channelText;
}

// ---- Key texts ----

TEST(ParamKeyTextTest, SplitsFieldsByTheEscapedListRules)
{
    using Fields = ParamKeyText::Fields;
    // Empty fields are kept, so "internal,," has three fields, but an empty text has none at all.
    // A comma is part of a field when it is quoted or escaped. One bad escape discards the whole
    // text, including the fields already read before it, so a caller sees no fields and not a
    // shortened key.
    const struct
    {
        const char* text;
        Fields fields;
    } cases[] = {
        {"", Fields{}},
        {"internal", Fields{"internal"}},
        {R"(internal,"InGain",0,-1)", Fields{"internal", "InGain", "0", "-1"}},
        {R"(internal,"In,Gain",0,-1)", Fields{"internal", "In,Gain", "0", "-1"}},
        {R"(internal,In\,Gain,0)", Fields{"internal", "In,Gain", "0"}},
        {R"(internal,"a\"b\\c\nd")", Fields{"internal", "a\"b\\c\nd"}},
        {"internal,,", Fields{"internal", "", ""}},
        // Escapes the rules do not know, and a trailing backslash, are refused.
        {R"(internal,"InGain",\x,-1)", Fields{}},
        {"internal,\"InGain\",0,-1\\", Fields{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParamKeyText::split(c.text), c.fields) << c.text;
}

TEST(ParamKeyTextTest, ReadsFieldsIntoBothKeyForms)
{
    // A field that is missing or empty leaves its address at -1. A third field that is not an
    // address becomes the channel text, so "Left" gives adrX -1 and channelText "Left". The full
    // 32-bit range is accepted, which means a written -1 and an absent address read the same.
    const struct
    {
        const char* text;
        InternalParamKey key;
    } cases[] = {
        {R"(internal,"InGain",0,-1)", InternalParamKey("InGain", 0, -1, "")},
        {R"(internal,"InGain",+7,3)", InternalParamKey("InGain", 7, 3, "")},
        {R"(internal,"InGain",Left,-1)", InternalParamKey("InGain", -1, -1, "Left")},
        {R"(internal,"InGain",2147483647,-2147483648)", InternalParamKey("InGain", 2147483647, -2147483648, "")},
        // Numbers past 32 bits, and anything but an optionally signed decimal
        // integer, are not addresses: x is kept as text, y is dropped.
        {R"(internal,"InGain",2147483648,2147483648)", InternalParamKey("InGain", -1, -1, "2147483648")},
        {R"(internal,"InGain",-2147483649,-2147483649)", InternalParamKey("InGain", -1, -1, "-2147483649")},
        {R"(internal,"InGain",99999999999999999999,1)", InternalParamKey("InGain", -1, 1, "99999999999999999999")},
        {R"(internal,"InGain", 5,5 )", InternalParamKey("InGain", -1, -1, " 5")},
        {R"(internal,"InGain",0x10,1e3)", InternalParamKey("InGain", -1, -1, "0x10")},
        {R"(internal,"InGain",+-1,--1)", InternalParamKey("InGain", -1, -1, "+-1")},
        {R"(internal,"InGain",,)", InternalParamKey("InGain", -1, -1, "")},
        {R"(internal,"InGain")", InternalParamKey("InGain", -1, -1, "")},
        {"internal", InternalParamKey()},
    };
    for (const auto& c : cases) {
        const ParamKeyText::Fields fields = ParamKeyText::split(c.text);
        EXPECT_EQ(ParamKeyText::readInternal(fields), c.key) << c.text;
        const PublicParamKey node = ParamKeyText::readPublic(fields);
        // The public form takes its members from the same positions, so the expected node is built
        // from the internal key. Every non-empty text here starts with "internal", and readPublic
        // still fills the node: the kind in the first field is not its concern.
        EXPECT_EQ(node, (PublicParamKey{c.key.identifier, c.key.adrX, c.key.adrY, c.key.channelText})) << c.text;
    }
}

TEST(ParamKeyTextTest, FormatsKeysThatReadBackTheSame)
{
    const struct
    {
        InternalParamKey key;
        const char* text;
    } cases[] = {
        {InternalParamKey("InGain", 0, -1, ""), R"(internal,"InGain",0,-1)"},
        {InternalParamKey("InGain", -1, 4, ""), R"(internal,"InGain",-1,4)"},
        {InternalParamKey("InGain", 9, 4, "Left"), R"(internal,"InGain",Left,4)"},
        {InternalParamKey("In,Gain", -2147483648, 2147483647, ""), R"(internal,"In,Gain",-2147483648,2147483647)"},
        {InternalParamKey(R"(a"b\c)", 1, 2, ""), R"(internal,"a\"b\\c",1,2)"},
        {InternalParamKey("InGain", -1, -1, R"(L,"R"\)"), R"(internal,"InGain",L\,\"R\"\\,-1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParamKeyText::format(c.key), c.text);
        // The round trip loses one thing: a key holding both an address and a channel text is
        // written with the text only. InGain with 9, 4 and Left therefore reads back as -1, 4 and
        // Left.
        InternalParamKey expected = c.key;
        if (!expected.channelText.empty())
            expected.adrX = -1; // the channel text stands in place of adr_x
        EXPECT_EQ(ParamKeyText::readInternal(ParamKeyText::split(c.text)), expected) << c.text;
    }
}

// ---- Key texts through the query front end ----

class ParamKeyExtractTest : public ::testing::Test
{
protected:
    // The demo folder is loaded once for the whole suite. The tests share it through a const
    // reference, so none of them may rely on changing it; TearDownTestSuite owns the deletion.
    static void SetUpTestSuite() { s_demo = new LoadedFolder(KIOSK_DEMO_SPEC_FOLDER); }
    static void TearDownTestSuite()
    {
        delete s_demo;
        s_demo = nullptr;
    }

    static const CExtract& extract() { return s_demo->extract; }

    static LoadedFolder* s_demo;
};

LoadedFolder* ParamKeyExtractTest::s_demo = nullptr;

TEST_F(ParamKeyExtractTest, ParsesKeyTextsOfEveryKind)
{
    ASSERT_TRUE(s_demo->loaded);
    // Addresses in the result are internal ones. A public key counts channels from 1 here, so
    // channel 4 of Input::Channel::Level comes out as address 3, and channel 1 of
    // Stereo::Master::On as 0. The kind in the first field must match exactly: a capital letter or
    // a leading blank makes the text name no key.
    const struct
    {
        const char* text;
        ParamQuery channels;
        const char* name;
    } cases[] = {
        {R"(internal,"InCh.Level",3,-1)", channels(3, -1), "Input Level"},
        {R"(internal,"InCh.Level",15,-1)", channels(15, -1), "Input Level"},
        // A channel text names the parameter's first range.
        {R"(internal,"InCh.Level",Left,-1)", channels(std::string("Left"), -1), "Input Level"},
        {R"(internal,"InCh.Level",2147483648,-1)", channels(std::string("2147483648"), -1), "Input Level"},
        {R"(internal,"InCh.Level",3,99999999999)", channels(3, -1), "Input Level"},
        {R"(public,"Input::Channel::Level",4,-1)", channels(3, -1), "Input Level"},
        {R"(public,"Stereo::Master::On",1,-1)", channels(0, -1), "Stereo On"},
        // Texts that name no key: no addresses, no parameter.
        {R"(internal,"InCh.Level",-1,-1)", ParamQuery{}, ""},
        {R"(internal,"",3,-1)", ParamQuery{}, ""},
        {"internal", ParamQuery{}, ""},
        {"", ParamQuery{}, ""},
        {R"(other,"InCh.Level",3,-1)", ParamQuery{}, ""},
        {R"(Internal,"InCh.Level",3,-1)", ParamQuery{}, ""},
        {R"( internal,"InCh.Level",3,-1)", ParamQuery{}, ""},
        {R"(internal,"InCh.Level",3,-1\q)", ParamQuery{}, ""},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(extract(), "DZM-16", c.text);
        EXPECT_EQ(parsed.channels, c.channels) << c.text;
        EXPECT_EQ(parsed.name, c.name) << c.text;
    }
}

TEST_F(ParamKeyExtractTest, KeyTextsParseOnlyOnceTheKindsAreRegistered)
{
    // This front end uses the manager that is already loaded, yet knows no key kinds, while the
    // suite's own one does. Registration thus belongs to each CExtract and not to the manager, and
    // without it a valid text gives an empty answer, not an error.
    CExtract fresh(s_demo->manager);
    const std::string key = R"(internal,"InCh.Level",3,-1)";
    const Parsed before = parse(fresh, "DZM-16", key);
    EXPECT_EQ(before.channels, ParamQuery{});
    EXPECT_EQ(before.name, "");
    EXPECT_TRUE(fresh.registerKeyFormats());
    EXPECT_EQ(parse(fresh, "DZM-16", key).name, "Input Level");
}

TEST_F(ParamKeyExtractTest, BuildsNormalisedKeysForParametersTheModelHas)
{
    // The meaning of "x" depends on how the parameter is named. With an identifier it is the
    // address and is written as given; with a node it is the channel, so 4 becomes address 3. In
    // the case with both, x = 1 becomes 0, which shows that the node also decides how x is read.
    // With neither there is nothing to look up and the key is empty.
    const struct
    {
        const char* what;
        ParamQuery query;
        const char* key;
    } cases[] = {
        {"identifier", {{"identifier", std::string("InCh.Level")}, {"x", 3}, {"y", -1}},
         R"(internal,"InCh.Level",3,-1)"},
        {"identifier without y", {{"identifier", std::string("InCh.Level")}, {"x", 3}},
         R"(internal,"InCh.Level",3,-1)"},
        {"node", {{"node", std::string("Input::Channel::Level")}, {"x", 4}}, R"(internal,"InCh.Level",3,-1)"},
        {"node wins over identifier",
         {{"node", std::string("Stereo::Master::On")}, {"identifier", std::string("InCh.Level")}, {"x", 1}},
         R"(internal,"StLR.On",0,-1)"},
        {"neither", {{"x", 3}}, ""},
    };
    for (const auto& c : cases) {
        ParamQuery query = c.query;
        query["model"] = std::string("DZM-16");
        EXPECT_EQ(extract().getParamKey(query), c.key) << c.what;
    }
}

TEST_F(ParamKeyExtractTest, BuildsKeysFromAChannelText)
{
    const ParamQuery byIdentifier{
        {"model", std::string("DZM-16")}, {"identifier", std::string("InCh.Level")}, {"x", std::string("Left")}};
    EXPECT_EQ(extract().getParamKeyFromText(byIdentifier), R"(internal,"InCh.Level",Left,-1)");

    // getParamKey reads "x" only as an integer: a text counts as no channel,
    // which the model has no parameter for.
    std::string key = "unchanged";
    // The variable starts with a text that is no valid answer, so the check below also fails if
    // the call leaves it untouched.
    const std::string output = SpecTest::outputOf([&] { key = extract().getParamKey(byIdentifier); });
    EXPECT_EQ(key, "");
    EXPECT_NE(output.find("Invalid parameter information (identifier = InCh.Level, adr_x = -1, adr_y = -1)"),
              std::string::npos)
        << output;
}

TEST_F(ParamKeyExtractTest, ReportsKeysTheModelDoesNotHold)
{
    const struct
    {
        ParamQuery query;
        const char* report;
    } cases[] = {
        {{{"identifier", std::string("Nope")}, {"x", 0}, {"y", 2}},
         "Invalid parameter information (identifier = Nope, adr_x = 0, adr_y = 2)\n"},
        {{{"node", std::string("No::Node")}, {"x", 5}},
         "Invalid parameter information (node = No::Node, channel_x = 5, channel_y = -1)\n"},
    };
    for (const auto& c : cases) {
        ParamQuery query = c.query;
        query["model"] = std::string("DZM-16");
        std::string key = "unchanged";
        const std::string output = SpecTest::outputOf([&] { key = extract().getParamKey(query); });
        EXPECT_EQ(key, "");
        // Takes the last line together with its newline, since other reports may come before it.
        // The search starts at size - 2 to step over the final newline: in "a\nb\n" it starts at
        // index 2, finds the newline at 1 and yields "b\n". If there is only one line, rfind gives
        // npos, and npos + 1 wraps to 0, so the whole output is taken.
        const std::string lastLine = output.substr(output.rfind('\n', output.size() - 2) + 1);
        EXPECT_EQ(lastLine, c.report) << output;
    }
}

TEST_F(ParamKeyExtractTest, QueriesWithoutALoadedModelAnswerTheirDefaults)
{
    const std::string key = R"(internal,"InCh.Level",3,-1)";
    // Three ways to have no model: the member is absent, it names a model that is not loaded, or
    // it holds an integer where a text is expected. The rest of each query is valid, so the
    // defaults can only come from the model.
    const ParamQuery queries[] = {
        ParamQuery{{"param key", key}, {"channel", std::string("x")}},
        ParamQuery{{"model", std::string("DZM-99")}, {"param key", key}, {"channel", std::string("x")}},
        ParamQuery{{"model", 16}, {"param key", key}, {"channel", std::string("x")}},
    };
    for (const ParamQuery& query : queries) {
        const std::string output = SpecTest::outputOf([&] {
            EXPECT_EQ(extract().getName(query), "");
            EXPECT_EQ(extract().getAddress(query), "");
            EXPECT_FALSE(extract().isReadOnly(query));
            EXPECT_EQ(extract().getChannelNum(query), 0);
            EXPECT_EQ(extract().getChannelOfIdentifier(query), -1);
            EXPECT_EQ(extract().getDisplayOrder(query), -1);
            EXPECT_TRUE(extract().getContactValues(query).empty());
            ChannelCaptionList captions;
            extract().getChannelCaptions(captions, query);
            EXPECT_TRUE(captions.empty());
        });
        EXPECT_EQ(output, "") << "nothing is reported for a missing model";
    }
}

TEST_F(ParamKeyExtractTest, AKeyTextWinsOverANodeForParameterMembers)
{
    ParamQuery query{{"model", std::string("DZM-16")}, {"node", std::string("Meter::Input")}};
    EXPECT_EQ(extract().getName(query), "Input Meter");
    query["param key"] = std::string(R"(internal,"InCh.Level",3,-1)");
    EXPECT_EQ(extract().getName(query), "Input Level");
    EXPECT_EQ(extract().getCommForm(query), "Parameter");
    // Channel questions ask the node first.
    query["channel"] = std::string("x");
    EXPECT_EQ(extract().getChannelNum(query), 16);
    // InCh.Level also has 16 x channels, so the count above would be the same from either source.
    // Changing only the node and getting 2 is what proves that the node is asked first.
    query["node"] = std::string("Meter::Stereo");
    EXPECT_EQ(extract().getChannelNum(query), 2);
}

TEST_F(ParamKeyExtractTest, ChannelCountsNeedAnAxis)
{
    const std::string key = R"(internal,"InCh.Level",3,-1)";
    ParamQuery query = keyQuery("DZM-16", key);
    // Two different answers mean no count. 0 is given when the axis is missing or is not written
    // as a small x or y; -1 is given when the axis is understood but the entry holds no count for
    // it.
    EXPECT_EQ(extract().getChannelNum(query), 0);
    query["channel"] = std::string("X");
    EXPECT_EQ(extract().getChannelNum(query), 0);
    query["channel"] = std::string("x");
    EXPECT_EQ(extract().getChannelNum(query), 16);
    query["channel"] = std::string("y");
    EXPECT_EQ(extract().getChannelNum(query), -1) << "the entry has no y count";
    EXPECT_EQ(extract().getChannelCountTable(query, true), "") << "the flag must agree with the axis";
}

TEST_F(ParamKeyExtractTest, OnlyTheThreeScaleLevelsHaveMaps)
{
    ParamQuery query = keyQuery("DZM-16", R"(internal,"InCh.Level",0,-1)");
    // Level names are matched with their case, so "A" is not "a". The empty map of the known level
    // "c" looks the same to a caller as the answer for the unknown "d".
    const struct
    {
        const char* level;
        std::size_t size;
    } cases[] = {{"a", 5}, {"b", 2}, {"c", 0}, {"d", 0}, {"A", 0}, {"", 0}};
    for (const auto& c : cases) {
        query["level"] = std::string(c.level);
        EXPECT_EQ(extract().getScaleMap(query).size(), c.size) << c.level;
    }
}

// ---- Small folders ----

TEST(ParamKeyFolderTest, IdentifiersWithQuotesAndCommasSurviveTheirKeyText)
{
    SpecTest::SpecFolder folder;
    folder.writeTables("C");
    folder.write("M.json", SpecTest::modelFile("C", "", "M", R"(, "parameter": [
      {"identifier": "Odd, \"quoted\" \\ id", "node": "Odd::Node", "name": "Odd one", "adr_x": 0,
       "channel_xnum": 4, "table": "Switch"}])"));
    const LoadedFolder loaded(folder.path());
    ASSERT_TRUE(loaded.loaded);

    const ParamQuery query{{"model", std::string("M")}, {"node", std::string("Odd::Node")}, {"x", 2}};
    const std::string key = loaded.extract.getParamKey(query);
    EXPECT_EQ(key, R"(internal,"Odd, \"quoted\" \\ id",1,-1)");
    EXPECT_EQ(parse(loaded.extract, "M", key).name, "Odd one");
    EXPECT_EQ(parse(loaded.extract, "M", key).channels, channels(1, -1));
}

TEST(ParamKeyFolderTest, CaptionsShowChannelsPastTheLabelsByNumber)
{
    SpecTest::SpecFolder folder;
    folder.writeTables("C"); // the label table "Stereo" holds L and R
    folder.write("M.json", SpecTest::modelFile("C", "", "M", R"(, "parameter": [
      {"identifier": "Bus", "node": "Bus::Send", "adr_x": 0, "channel_xnum": 4, "channel_xname": "Bus",
       "channel_xcount": "Stereo", "adr_y": 0, "channel_ynum": 3, "channel_yname": "Side"},
      {"identifier": "Mono", "node": "Mono::Send", "adr_x": 0, "channel_xnum": 4, "channel_xname": "Bus",
       "channel_xcount": "Stereo", "channel_yname": "Side"}])"));
    const LoadedFolder loaded(folder.path());
    ASSERT_TRUE(loaded.loaded);

    // A caption is the label at the channel's position, or the position counted from 1 when no
    // label exists. Address 3 lies past L and R and shows as "4"; the y axis has no label table,
    // so address 0 shows as "1". A channel text such as Aux is shown as it is.
    const struct
    {
        const char* key;
        ChannelCaptionList captions;
    } cases[] = {
        {R"(internal,"Bus",0,0)", {{"Bus", "L"}, {"Side", "1"}}},
        {R"(internal,"Bus",0,-1)", {}}, // no such entry: the bus has both axes
        {R"(internal,"Bus",1,0)", {{"Bus", "R"}, {"Side", "1"}}},
        {R"(internal,"Bus",3,2)", {{"Bus", "4"}, {"Side", "3"}}},
        {R"(internal,"Mono",2,-1)", {{"Bus", "3"}}}, // a y name, but no y channel
        {R"(internal,"Mono",Aux,-1)", {{"Bus", "Aux"}}},
        {R"(internal,"Bus",-1,-1)", {}},
    };
    for (const auto& c : cases) {
        ChannelCaptionList captions;
        SpecTest::outputOf([&] { loaded.extract.getChannelCaptions(captions, keyQuery("M", c.key)); });
        EXPECT_EQ(captions, c.captions) << c.key;
    }
}
