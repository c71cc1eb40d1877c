/*
 * Exercises SubController, a query front end that answers in names, texts, raw values, channels
 * and parameter keys, against two specification folders loaded from disk. A LoadedFolder loads a
 * folder through CSpecManager and hands the manager's extract to the controller, so the tests
 * reach the loaded tables through that object. One fixture shares the demo folder named by
 * KIOSK_DEMO_SPEC_FOLDER, the other writes a small folder of its own whose entries hit edge cases
 * the tests spell out. Both load once per suite and hand out a const controller, so the tests do
 * not depend on their order. Most checks are tables of inputs and expected answers, and calls
 * expected to report a failure run with standard output captured.
 */
#include "DeviceSpec/AutoIdRange.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/ParamQuery.h"
#include "DeviceSpec/SubController.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

using Device::AutoIdRange;
using Device::ChannelCaptionList;
using Device::CExtract;
using Device::CoefficientMap;
using Device::CSpecManager;
using Device::PropertyTree;
using Device::TextList;

namespace {

// A loaded folder with its query front end and the controller's gateway.
struct LoadedFolder
{
    // The controller is bound to the manager's extract before anything is loaded; loadAll() then
    // runs in the body, so the controller sees the tables through the object it already refers to.
    explicit LoadedFolder(const std::filesystem::path& folder)
        : manager(folder)
        , sub(*manager.getExtract())
    {
        // The result is stored rather than checked, since a constructor cannot make a fatal gtest
        // assertion; the first test of each fixture asserts it.
        loaded = manager.loadAll();
    }

    // Must stay declared before sub: members are initialised in declaration order, and sub is
    // built from manager.getExtract(). Destruction runs in reverse, so the controller goes before
    // the manager it draws on.
    CSpecManager manager;
    SubController sub;
    bool loaded = false;
};

// The answer of `call`; reports it writes on the way are dropped.
template <typename Call>
auto quietly(Call&& call)
{
    // The result is value-initialised and then assigned inside the capturing lambda, because
    // outputOf returns the captured text and not the call's answer. The answer's type therefore
    // has to be default constructible and assignable. gtest allows one stdout capture at a time,
    // so the call must not start another.
    decltype(call()) result{};
    SpecTest::outputOf([&] { result = call(); });
    return result;
}

// The answer of contactValueForPhysical when a text has no raw value. It is the largest 32-bit
// number, so the tests also pass it in as a raw value that no list holds.
const std::int32_t kNoContact = std::numeric_limits<std::int32_t>::max();

// Demo mixer keys.
const char* const kMixer = "DZM-16";
const char* const kProcessor = "DZR-8";
// A key reads: source, quoted identifier, x address, y address. Addresses count from 0, so 3 here
// is the channel labelled "In 4", and -1 stands for an axis that is not used.
const char* const kInputLevel = R"(internal,"InCh.Level",3,-1)";
const char* const kInputOn = R"(internal,"InCh.On",0,-1)";
const char* const kInputMeter = R"(internal,"InCh.Meter",0,-1)";
const char* const kStereoOn = R"(internal,"StLR.On",0,-1)";
// Well formed, but it names no parameter of the mixer, so lookups fail on the identifier and not
// on the key's syntax.
const char* const kUnknownKey = R"(internal,"Nope",0,-1)";

// Shares one loaded demo folder among its tests. The tests see it through a const reference, so no
// test can change what the next one reads.
class SubControllerTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. A failed load does not stop the suite here; it
    // shows up in the test that asserts the loaded flag.
    static void SetUpTestSuite() { s_demo = new LoadedFolder(KIOSK_DEMO_SPEC_FOLDER); }
    static void TearDownTestSuite()
    {
        // The pointer is reset after the delete so that a later SetUpTestSuite starts from a clear
        // state.
        delete s_demo;
        s_demo = nullptr;
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, as it dereferences the shared
    // pointer without a check.
    static const SubController& sub() { return s_demo->sub; }

    static LoadedFolder* s_demo;
};

LoadedFolder* SubControllerTest::s_demo = nullptr;

using TextCall = std::function<std::string(const SubController&)>;

// One row of a text check: the call gets the controller as an argument, so rows can be written as
// lambdas without captures.
struct TextCase
{
    // Printed when the row fails; the lambda itself would give no hint which query went wrong.
    const char* what;
    TextCall call;
    std::string expected;
};

// Runs the rows one after another with non-fatal checks, so a failing row does not hide those
// after it. Output is captured for each row because rows for unknown models, keys or nodes may
// write reports.
void expectTexts(const SubController& sub, const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(quietly([&] { return c.call(sub); }), c.expected) << c.what;
}

} // namespace

// ---- Parameters and their tables ----

TEST_F(SubControllerTest, DescribesParametersAndNodes)
{
    // Fatal on purpose: with nothing loaded, the rows below would fail one by one and bury the
    // cause.
    ASSERT_TRUE(s_demo->loaded);
    using S = SubController;
    // Rows come in pairs where a query exists both by key and by node name. An unknown model, key
    // or node answers an empty text, the same answer as a parameter that has no such property, so
    // callers cannot tell the two apart from the text.
    expectTexts(sub(), {
        {"name", [](const S& s) { return s.getName(kMixer, kInputLevel); }, "Input Level"},
        {"name by node", [](const S& s) { return s.getNameByNode(kMixer, "Meter::Input"); }, "Input Meter"},
        {"behavior", [](const S& s) { return s.getBehavior(kMixer, kInputLevel); }, "Level"},
        {"behavior by node", [](const S& s) { return s.getBehaviorByNode(kMixer, "Stereo::Master::On"); }, "OnOff"},
        {"comm-form", [](const S& s) { return s.getCommForm(kMixer, kInputMeter); }, "Meter"},
        {"comm-form by node", [](const S& s) { return s.getCommFormByNode(kProcessor, "Scene::Store"); },
         "Store_ex"},
        {"aspect", [](const S& s) { return s.getAspect(kMixer, kInputLevel); }, "Fader"},
        {"table", [](const S& s) { return s.getTableName(kMixer, kInputLevel); }, "Fader.Level"},
        {"table by node", [](const S& s) { return s.getTableNameByNode(kProcessor, "Output::Channel::Level"); },
         "Attenuator"},
        {"means", [](const S& s) { return s.getTableMeans(kMixer, kInputLevel); }, "Input"},
        {"means by node", [](const S& s) { return s.getTableMeansByNode(kMixer, "Meter::Input"); }, "Meter"},
        {"input unit", [](const S& s) { return s.getInputUnit(kMixer, kInputLevel); }, "dB"},
        {"a meter's unit is no input unit", [](const S& s) { return s.getInputUnit(kMixer, kInputMeter); }, ""},
        {"translated", [](const S& s) { return s.translateValue(kMixer, kInputLevel, "-12"); }, "-10.0dB"},
        {"not translated", [](const S& s) { return s.translateValue(kMixer, kInputOn, "1"); }, ""},
        {"unknown model", [](const S& s) { return s.getName("DZM-99", kInputLevel); }, ""},
        {"unknown key", [](const S& s) { return s.getName(kMixer, kUnknownKey); }, ""},
        {"unknown node", [](const S& s) { return s.getNameByNode(kMixer, "No::Node"); }, ""},
    });
    EXPECT_TRUE(sub().isReadOnly(kMixer, kInputMeter));
    EXPECT_FALSE(sub().isReadOnly(kMixer, kInputLevel));
    // An unknown key counts as writable: false here means "not known to be read-only".
    EXPECT_FALSE(quietly([] { return sub().isReadOnly(kMixer, kUnknownKey); }));
}

TEST_F(SubControllerTest, ExpandsCommandAddressesByCommForm)
{
    using S = SubController;
    // The comm-form decides what is put around the parameter's address. "Parameter" leaves it as
    // it is, "Meter" puts "@SCPMTR:" before and " %x" after it, "Recall" puts "@PRESET:" before
    // it, and the "_ex" forms "@SCENE:". An empty address still gets its prefix, so a recall
    // without one yields "@PRESET:" alone, while an unknown key or model yields an empty text.
    expectTexts(sub(), {
        {"Parameter", [](const S& s) { return s.getCommandAddress(kMixer, kInputLevel); }, "DZM:InCh/Fader/Level"},
        {"Meter", [](const S& s) { return s.getCommandAddress(kMixer, kInputMeter); }, "@SCPMTR:DZM:InCh/Level %x"},
        {"Recall without address",
         [](const S& s) { return s.getCommandAddress(kProcessor, R"(internal,"Preset.Recall",0,-1)"); },
         "@PRESET:"},
        {"Recall_ex", [](const S& s) { return s.getCommandAddress(kProcessor, R"(internal,"Scene.Recall",2,-1)"); },
         "@SCENE:scene"},
        {"Store_ex", [](const S& s) { return s.getCommandAddress(kProcessor, R"(internal,"Scene.Store",0,-1)"); },
         "@SCENE:scene"},
        {"unknown key", [](const S& s) { return s.getCommandAddress(kMixer, kUnknownKey); }, ""},
        {"unknown model", [](const S& s) { return s.getCommandAddress("DZM-99", kInputMeter); }, ""},
    });
}

TEST_F(SubControllerTest, ReplacesTheScaleMapOfALevel)
{
    const struct
    {
        const char* level;
        CoefficientMap scale;
    } cases[] = {
        {"a", {{0, "-inf"}, {3, "-40"}, {7, "-10"}, {9, "0"}, {11, "+10"}}},
        {"b", {{5, "-20"}, {10, "+5"}}},
        {"c", {}},
        {"x", {}},
    };
    for (const auto& c : cases) {
        // Starts with an entry no scale has, so the comparison fails if the call adds to the map
        // instead of replacing it. Levels "c" and "x" have to leave the map empty, not untouched.
        CoefficientMap scale{{99, "stale"}};
        sub().getScaleMap(scale, kMixer, kInputLevel, c.level);
        EXPECT_EQ(scale, c.scale) << c.level;
    }
}

// ---- Values ----

TEST_F(SubControllerTest, TranslatesRawValuesToTexts)
{
    // Raw values are matched exactly, with no rounding to a neighbour: -1000 is at position 7 and
    // reads "-10.0", but 1 lies between listed values and gives position -1 and an empty text.
    const struct
    {
        std::int32_t raw;
        int position;
        const char* text;
    } cases[] = {
        {-32768, 0, "-inf"}, {-1000, 7, "-10.0"}, {1000, 11, "10.0"}, {1, -1, ""}, {kNoContact, -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sub().indexOfContactValue(kMixer, kInputLevel, c.raw), c.position) << c.raw;
        EXPECT_EQ(sub().positionOfContactValue(kMixer, kInputLevel, c.raw), c.position) << c.raw;
        EXPECT_EQ(sub().physicalValueForContact(kMixer, kInputLevel, c.raw), c.text) << c.raw;
    }
    EXPECT_EQ(quietly([] { return sub().physicalValueForContact(kMixer, kUnknownKey, 0); }), "");
}

TEST_F(SubControllerTest, TranslatesTextsToRawValues)
{
    // For a table that means "Input", the text is cut at its unit before the lookup. "-10.0dB"
    // becomes "-10.0", found at position 7, raw value -1000; "5.0dB and more" becomes "5.0", as
    // what follows the unit goes too. "-10.0 dB" keeps its blank and "-10" lacks the decimal, so
    // neither equals a listed text.
    const struct
    {
        const char* key;
        const char* text;
        int position;
        std::int32_t raw;         // contactValueForPhysical
        // Differs from the column above when the text is not in the list: 0 instead of the largest
        // 32-bit number. A caller cannot tell that 0 from a listed raw value of 0.
        std::int32_t rawFromText; // contactValueFromText
    } cases[] = {
        {kInputLevel, "-10.0", 7, -1000, -1000},
        {kInputLevel, "-10.0dB", 7, -1000, -1000},
        {kInputLevel, "-10.0 dB", -1, kNoContact, 0},
        {kInputLevel, "5.0dB and more", 10, 500, 500},
        {kInputLevel, "-10", -1, kNoContact, 0},
        {kInputLevel, "", -1, kNoContact, 0},
        // A meter's table has a unit but is no "Input" table: nothing is cut.
        {kInputMeter, "-36", 3, 3, 3},
        {kInputMeter, "-36dB", -1, kNoContact, 0},
        {kInputOn, "On", 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sub().indexOfPhysicalValue(kMixer, c.key, c.text), c.position) << c.key << " " << c.text;
        EXPECT_EQ(sub().contactValueForPhysical(kMixer, c.key, c.text), c.raw) << c.key << " " << c.text;
        EXPECT_EQ(sub().contactValueFromText(kMixer, c.key, c.text), c.rawFromText) << c.key << " " << c.text;
    }
    const ParamQuery level{{"model", std::string(kMixer)}, {"param key", std::string(kInputLevel)}};
    EXPECT_EQ(sub().stripInputUnit(level, "-10.0dB"), "-10.0");
    // A text that is nothing but the unit is cut down to an empty text.
    EXPECT_EQ(sub().stripInputUnit(level, "dB"), "");
    const ParamQuery meter{{"model", std::string(kMixer)}, {"param key", std::string(kInputMeter)}};
    EXPECT_EQ(sub().stripInputUnit(meter, "-36dB"), "-36dB");
}

TEST_F(SubControllerTest, TranslatesRatiosToTexts)
{
    // Twelve texts: position (12 - 1) * ratio, truncated, kept in the list.
    const struct
    {
        // With twelve texts the factor is 11: 0.99 gives 10.89, cut to position 10, "5.0", so the
        // last text needs a ratio of 1. Ratios of 1.5 and -0.2 are held at the last and first
        // position, and a ratio that is not a number gives the first text.
        float ratio;
        const char* text;
    } cases[] = {
        {0.0f, "-inf"},  {0.5f, "-20.0"}, {0.99f, "5.0"},  {1.0f, "10.0"},
        {1.5f, "10.0"}, {-0.2f, "-inf"}, {0.1f, "-60.0"}, {std::numeric_limits<float>::quiet_NaN(), "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sub().getPhysicalValueAtRatio(kMixer, kInputLevel, c.ratio), c.text) << c.ratio;
    EXPECT_EQ(sub().getPhysicalValues(kMixer, kInputLevel).size(), 12u);
    EXPECT_EQ(sub().getContactValues(kMixer, kInputLevel).size(), 12u);
    EXPECT_EQ(sub().getPhysicalValuesByNode(kMixer, "Input::Channel::On"), (TextList{"Off", "On"}));
    EXPECT_EQ(sub().getFirstPhysicalValue(kMixer, kInputLevel), "-inf");
    EXPECT_EQ(sub().getLastPhysicalValue(kMixer, kInputLevel), "10.0");
    // An unknown key has an empty list, which has neither a first nor a last text; the three calls
    // answer an empty text instead of indexing into it.
    EXPECT_EQ(quietly([] { return sub().getPhysicalValueAtRatio(kMixer, kUnknownKey, 0.5f); }), "");
    EXPECT_EQ(quietly([] { return sub().getFirstPhysicalValue(kMixer, kUnknownKey); }), "");
    EXPECT_EQ(quietly([] { return sub().getLastPhysicalValue(kMixer, kUnknownKey); }), "");
}

TEST_F(SubControllerTest, AListPositionOutsideTheListAnswersNothing)
{
    // The on/off table: raw values 0 and 1, texts Off and On.
    const struct
    {
        // Unsigned, so the largest value tests that a position which would be -1 as a signed
        // number is still treated as past the end.
        std::uint32_t index;
        std::optional<std::int32_t> raw;
        std::optional<std::string> text;
    } cases[] = {
        {0, 0, std::string("Off")},
        {1, 1, std::string("On")},
        {2, std::nullopt, std::nullopt},
        {std::numeric_limits<std::uint32_t>::max(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sub().getContactValueAt(kMixer, kInputOn, c.index), c.raw) << c.index;
        EXPECT_EQ(sub().findContactValueAt(kMixer, kInputOn, c.index), c.raw) << c.index;
        EXPECT_EQ(sub().getPhysicalValueAt(kMixer, kInputOn, c.index), c.text) << c.index;
        EXPECT_EQ(sub().getPhysicalValueByIndex(kMixer, kInputOn, c.index), c.text) << c.index;
    }
    // An empty list: findContactValueAt answers -1 at any position.
    EXPECT_EQ(quietly([] { return sub().getContactValueAt(kMixer, kUnknownKey, 0); }), std::nullopt);
    // The two raw value queries part here: on an empty list getContactValueAt has no value, while
    // this one answers -1. Past the end of a filled list, as at position 2 above, both have no
    // value.
    EXPECT_EQ(quietly([] { return sub().findContactValueAt(kMixer, kUnknownKey, 0); }), -1);
    EXPECT_EQ(quietly([] { return sub().findContactValueAt("DZM-99", kInputOn, 5); }), -1);
    EXPECT_EQ(quietly([] { return sub().getPhysicalValueAt(kMixer, kUnknownKey, 0); }), std::nullopt);
}

// ---- Models ----

TEST_F(SubControllerTest, DescribesModels)
{
    EXPECT_EQ(sub().getProtocolFamily(kMixer), 3);
    // Numeric model properties answer -1 for an unknown model, so -1 cannot serve as a real
    // family, display order or model number.
    EXPECT_EQ(sub().getProtocolFamily("DZM-99"), -1);
    EXPECT_EQ(sub().getCheckModelName(kMixer), "DZM-16");
    EXPECT_EQ(sub().getSearchModelName(kProcessor), "DZR-8");
    EXPECT_EQ(sub().getDisplayOrder(kProcessor), 2);
    EXPECT_EQ(sub().getDisplayOrder("DZM-99"), -1);
    EXPECT_EQ(sub().getModelNoForSynthesizing(kMixer), 1);
    EXPECT_EQ(sub().getModelNoForSynthesizing("DZM-99"), -1);
    EXPECT_TRUE(sub().hasAuto(kMixer));
    EXPECT_FALSE(sub().hasAuto("DZM-99"));
    EXPECT_EQ(sub().getAutoLabel(kMixer), "Unit ID");
    EXPECT_EQ(sub().getAutoType(kMixer), "unit-id");

    // The entry put in beforehand shows that the call appends. A caller that wants the matching
    // models alone must pass an empty list.
    TextList mixers{"kept"};
    sub().getModelsByClassify(mixers, "Mixer");
    EXPECT_EQ(mixers, (TextList{"kept", "DZM-16"}));
    TextList classifies;
    sub().getClassifies(classifies);
    EXPECT_EQ(classifies, (TextList{"Conference", "Mixer", "Player", "Processor", "Receiver", "Video Switchers"}));

    PropertyTree tree;
    sub().getAppearanceTree(tree, kMixer);
    // The dots are path separators of the property tree, so the node name is stored under nested
    // members, and the leaf holds the full name written with "::".
    EXPECT_EQ(tree.get<std::string>("Input.Channel.Level"), "Input::Channel::Level");
    // For an unknown model the caller's tree is left as it was, not cleared.
    PropertyTree untouched;
    untouched.put("kept", "yes");
    sub().getAppearanceTree(untouched, "DZM-99");
    EXPECT_EQ(untouched.get<std::string>("kept"), "yes");

    EXPECT_FALSE(sub().usesRecalltExNode(kProcessor));
    EXPECT_FALSE(sub().isRecalltExNode(kProcessor, "Scene::Recall")) << "Recall_ex is another form";
}

TEST_F(SubControllerTest, ListsTheAutomaticIdentifierRange)
{
    TextList ids;
    sub().getAutoIdRange(ids, kMixer);
    // Identifiers are written as upper-case hexadecimal without leading zeros, so "9" is followed
    // by "A".
    EXPECT_EQ(ids, (TextList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}));
    const struct
    {
        // Both bounds belong to the range: 1 and 15 (F) are inside, their neighbours 0 and 16 are
        // not.
        std::int32_t id;
        bool inRange;
    } cases[] = {{0, false}, {1, true}, {15, true}, {16, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(sub().isInAutoIdRange(kMixer, c.id), c.inRange) << c.id;
    TextList none;
    sub().getAutoIdRange(none, "DZM-99");
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(sub().isInAutoIdRange("DZM-99", 1));
}

TEST(SubControllerAutoIdRangeTest, ReadsBoundsAsThirtyTwoBitHexadecimal)
{
    // The value has to fit 32 bits, however many digits there are: "000000001" is 1, "100000000"
    // needs 33 bits and is refused. From "80000000" up the bit pattern reads as a negative number,
    // so "FFFFFFFF" gives -1, the same answer as an unreadable text. A prefix, sign, blank or
    // foreign letter makes the whole text unreadable.
    const struct
    {
        const char* text;
        std::int32_t bound;
    } cases[] = {
        {"0A", 10},         {"0c", 12},          {"7FFFFFFF", 2147483647}, {"000000001", 1},
        {"80000000", -2147483647 - 1}, {"FFFFFFFF", -1}, {"100000000", -1}, {"1G", -1},
        {"", -1},           {"0x1", -1},         {"+1", -1},               {" 1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoIdRange::readBound(c.text), c.bound) << c.text;

    // Both ends are listed, also when the upper one is the largest 32-bit number, where counting
    // one further would overflow. A range whose minimum is above its maximum, or whose minimum is
    // negative or unreadable, lists nothing.
    const struct
    {
        const char* min;
        const char* max;
        TextList ids;
    } ranges[] = {
        {"0A", "0C", {"A", "B", "C"}},
        {"7FFFFFFE", "7FFFFFFF", {"7FFFFFFE", "7FFFFFFF"}},
        {"0C", "0A", {}},
        {"1G", "0C", {}},
        {"80000000", "80000001", {}},
    };
    for (const auto& r : ranges) {
        TextList ids;
        const AutoIdRange range(r.min, r.max);
        range.appendTexts(ids);
        EXPECT_EQ(ids, r.ids) << r.min << ".." << r.max;
        // 11 is B, inside the first range alone. The range "1G" to "0C" is the telling one: its
        // minimum reads as -1 and its maximum as 12, which would span 11 if a negative minimum
        // were accepted.
        EXPECT_EQ(range.contains(11), (r.ids == TextList{"A", "B", "C"})) << r.min << ".." << r.max;
    }

    // A range of 2^31 identifiers lists its first 65,536.
    TextList ids;
    // The limit applies to the listing and not to the range: the list ends at FFFF, yet the
    // membership check below still accepts the upper bound.
    AutoIdRange("0", "7FFFFFFF").appendTexts(ids);
    ASSERT_EQ(ids.size(), 65536u);
    EXPECT_EQ(ids.back(), "FFFF");
    EXPECT_TRUE(AutoIdRange("0", "7FFFFFFF").contains(0x7FFFFFFF));
}

// ---- Channels ----

TEST_F(SubControllerTest, DescribesTheChannelsOfAKey)
{
    // The last argument picks the axis, true for x and false for y. An axis without channels
    // answers -1, an unknown model 0, so callers have to treat both as "no channels".
    EXPECT_EQ(sub().getChannelNum(kMixer, kInputLevel, true), 16);
    EXPECT_EQ(sub().getChannelNum(kMixer, kInputLevel, false), -1);
    EXPECT_EQ(sub().getChannelNum("DZM-99", kInputLevel, true), 0);
    EXPECT_EQ(sub().getChannelNumByNode(kMixer, "Meter::Stereo", true), 2);
    EXPECT_FALSE(sub().isSingleChannel(kMixer, kInputLevel));
    EXPECT_TRUE(sub().isSingleChannel(kMixer, kStereoOn));
    EXPECT_TRUE(sub().isSingleChannelByNode(kMixer, "Stereo::Master::Level"));
    EXPECT_FALSE(sub().isSingleChannelByNode(kMixer, "Meter::Stereo"));

    using S = SubController;
    expectTexts(sub(), {
        {"x name", [](const S& s) { return s.getChannelName(kMixer, kInputLevel, true); }, "Input"},
        {"y name", [](const S& s) { return s.getChannelName(kMixer, kInputLevel, false); }, ""},
        {"name without model", [](const S& s) { return s.getChannelName("", kInputLevel, true); }, ""},
        {"name without key", [](const S& s) { return s.getChannelName(kMixer, "", true); }, ""},
        {"name by node", [](const S& s) { return s.getChannelNameByNode(kMixer, "Meter::Stereo", true); }, "Stereo"},
        {"x labels", [](const S& s) { return s.getChannelCountTable(kMixer, kInputLevel, true); }, "Input.16ch"},
        {"y labels", [](const S& s) { return s.getChannelCountTable(kMixer, kInputLevel, false); }, ""},
        {"first label", [](const S& s) { return s.getChannelLabel(kMixer, kInputLevel, true); }, "In 1"},
        {"no y axis", [](const S& s) { return s.getChannelLabel(kMixer, kInputLevel, false); }, ""},
        {"label without model", [](const S& s) { return s.getChannelLabel("", kInputLevel, true); }, ""},
    });

    TextList stereo;
    // The labels are those of the whole axis with this channel name; the key's own x address of 1
    // does not narrow the list.
    sub().listChannelLabels(stereo, kMixer, R"(internal,"StLR.Meter",1,-1)", "Stereo");
    EXPECT_EQ(stereo, (TextList{"L", "R"}));

    ChannelCaptionList captions;
    sub().getChannelCaptions(captions, kMixer, kInputLevel);
    // Captions describe the channel a key addresses, as pairs of axis name and label. Address 3 is
    // the fourth label, "In 4", and the unused y axis adds no pair.
    EXPECT_EQ(captions, (ChannelCaptionList{{"Input", "In 4"}}));

    EXPECT_EQ(sub().getChannelOfIdentifierX(kMixer, "InCh.Level", 5), 5);
    EXPECT_EQ(sub().getChannelOfIdentifierY(kMixer, "InCh.Level", 5), 5) << "no y address: the origin alone";
    EXPECT_EQ(sub().getChannelOfIdentifierX("DZM-99", "InCh.Level", 5), -1);
}

// ---- Parameter keys ----

TEST_F(SubControllerTest, BuildsKeysFromAChannelChoice)
{
    // The first key has address 0 on an axis the parameter has, and -1 on one it lacks.
    EXPECT_EQ(sub().getFirstParamKeyOfNode(kMixer, "Input::Channel::Level"), R"(internal,"InCh.Level",0,-1)");
    EXPECT_EQ(sub().getFirstParamKeyOfNode(kProcessor, "Meter::Output"), R"(internal,"Out.Meter",0,-1)");
    EXPECT_EQ(quietly([] { return sub().getFirstParamKeyOfNode(kMixer, "No::Node"); }), "");

    const struct
    {
        // Pairs of channel name and chosen text. The text's position among the axis labels becomes
        // the address: "In 5" is at position 4. Pairs for other names are ignored, but without a
        // usable choice for the x axis there is no key and the answer is empty.
        ChannelSelection selection;
        const char* key;
    } cases[] = {
        {{{"Input", "In 5"}}, R"(internal,"InCh.Level",4,-1)"},
        {{{"Input", "In 16"}, {"Other", "In 1"}}, R"(internal,"InCh.Level",15,-1)"},
        // The axis has labels: a number, or a text that is no label, selects nothing.
        {{{"Input", "5"}}, ""},
        {{{"Input", "In 17"}}, ""},
        {{{"Other", "In 5"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quietly([&] { return sub().makeParamKeyForNode(kMixer, "Input::Channel::Level", c.selection); }),
                  c.key)
            << c.key;
    }
    // The given key only tells which parameter is meant; its own address 3 is replaced by the
    // chosen one.
    EXPECT_EQ(sub().makeParamKeyForSameNode(kMixer, kInputLevel, {{"Input", "In 2"}}),
              R"(internal,"InCh.Level",1,-1)");
    // Here x is a channel number, not an address: channel 2 becomes address 1 in the key.
    ParamQuery query{{"model", std::string(kMixer)}, {"node", std::string("Input::Channel::On")}, {"x", 2}};
    EXPECT_EQ(sub().getParamKey(query), R"(internal,"InCh.On",1,-1)");
}

TEST_F(SubControllerTest, WritesTheAddressesOfAKey)
{
    const struct
    {
        const char* key;
        // A numeric address is stored as a number and any other as text. These are the addresses
        // as written in the key, so 3 stays 3. With x given, an unused y is still stored as -1;
        // when both are -1, or the key is empty, nothing is stored.
        ParamQuery channels;
    } cases[] = {
        {kInputLevel, {{"x", 3}, {"y", -1}}},
        {R"(internal,"InCh.Level",Left,2)", {{"x", std::string("Left")}, {"y", 2}}},
        {R"(internal,"InCh.Level",-1,-1)", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        ParamQuery channels;
        sub().getParamKeyChannels(channels, kMixer, c.key);
        EXPECT_EQ(channels, c.channels) << c.key;
    }
}

TEST_F(SubControllerTest, DescribesANodeWithChannelsOnX)
{
    PropertyTree tree;
    // An unrelated member shows that the description is added to the caller's tree and does not
    // replace it.
    tree.put("other", "kept");
    sub().writeNodeDescription(tree, kMixer, "Meter::Stereo");
    EXPECT_EQ(tree.get<std::string>("other"), "kept");
    const PropertyTree& configuration = tree.get_child("configuration");
    EXPECT_EQ(configuration.get<std::string>("title"), "Stereo Meter");
    const PropertyTree& rows = configuration.get_child("row");
    ASSERT_EQ(rows.size(), 1u);
    const PropertyTree& row = rows.front().second;
    // The rows are list elements: children with an empty name, which is how a property tree holds
    // a JSON array.
    EXPECT_EQ(rows.front().first, "");
    EXPECT_EQ(row.get<std::string>("item.type"), "string");
    EXPECT_EQ(row.get<std::string>("item.readonly"), "true");
    EXPECT_EQ(row.get<std::string>("item.object"), "label");
    EXPECT_EQ(row.get<std::string>("item.default"), "Stereo");
    EXPECT_EQ(row.get<std::string>("value.type"), "string");
    EXPECT_EQ(row.get<std::string>("value.readonly"), "false");
    EXPECT_EQ(row.get<std::string>("value.object"), "list");
    EXPECT_EQ(row.get<std::string>("value.origin"), "1");
    EXPECT_EQ(row.get<std::string>("value.count"), "2");
    EXPECT_EQ(row.get<std::string>("value.default"), "1");
    TextList express;
    // Name and value are joined so that the comparison also proves the labels are unnamed list
    // elements: "=L" is an empty name with the value L.
    for (const auto& label : row.get_child("value.express"))
        express.push_back(label.first + "=" + label.second.data());
    EXPECT_EQ(express, (TextList{"=L", "=R"}));
}

// ---- Small folders ----

namespace {

// "Five" has raw values that differ from their positions, so mixing up the two shows. "Short" has
// three texts but two raw values, which leaves its last text without one; it means "Input" and has
// the unit V, so texts are cut at "V".
const char* const kFolderValues = R"({"device": {"table": [
  {"name": "Switch", "format": {"type": "table"}, "means": "List",
   "viewpos_contact": [0, 1], "viewpos_physical": ["Off", "On"], "scale_a": [{"step": 0, "text": "Off"}]},
  {"name": "Five", "format": {"type": "table"}, "means": "List",
   "viewpos_contact": [10, 20, 30, 40, 50], "viewpos_physical": ["a", "b", "c", "d", "e"],
   "scale_a": [{"step": 0, "text": "a"}]},
  {"name": "Short", "format": {"type": "table"}, "means": "Input", "unit": "V",
   "viewpos_contact": [1, 2], "viewpos_physical": ["1.0", "2.0", "3.0"], "scale_a": [{"step": 0, "text": "1"}]}
]}})";

// Two labels, fewer than the channels of the parameters that use the table, so the labels run out
// before the channels do.
const char* const kFolderChannels = R"({"device": {"table": [
  {"name": "AB", "table_size": 2, "count_name": ["A", "B"]}
]}})";

// The delimiter json is needed because the table name "On-Off(INV)" contains a closing parenthesis
// followed by a quote, which would end a plain raw string. The parameters differ on purpose:
// labelled and unlabelled axes, channel numbers starting at 0 and 1, one, two or no axes, names
// that differ in case alone, a huge channel count, and a property path that leaves its folder.
const char* const kFolderModel = R"json({"device": {
  "model": {"category": "C", "class-name": "ZN"},
  "identifier": {"auto": {"range-min": "0A", "range-max": "0C"}},
  "parameter": [
    {"identifier": "Gain", "node": "Strip::Gain", "name": "Gain", "adr_x": 0, "channel_x": 1, "channel_xnum": 4,
     "channel_xname": "Strip", "channel_xcount": "AB", "table": "Five", "comm-form": "Recallt_ex",
     "address": "%1%/gain", "property": "gain.json"},
    {"identifier": "Plain", "node": "Plain::Gain", "adr_x": 0, "channel_xnum": 8, "channel_xname": "Plain",
     "table": "Short", "comm-form": "meter", "address": "plain", "property": "plain.json"},
    {"identifier": "Src", "node": "Source::Select", "adr_x": 0, "channel_x": 0, "channel_xnum": 4,
     "channel_xname": "Source", "channel_yname": "Layer", "table": "On-Off(INV)", "comm-form": "Meter",
     "address": "%x"},
    {"identifier": "Cell", "node": "Grid::Cell", "name": "Cell", "adr_x": 0, "channel_xnum": 4,
     "channel_xname": "Row", "channel_xcount": "AB", "adr_y": 0, "channel_ynum": 3, "channel_yname": "Col",
     "table": "AMP.Power"},
    {"identifier": "Lone", "node": "Lone::Switch", "adr_x": 0, "table": "amp.power"},
    {"identifier": "Wide", "node": "Wide::Gain", "adr_x": 0, "channel_x": 1, "channel_xnum": 2147483647,
     "channel_xname": "Wide", "channel_xcount": "AB", "table": "Five"},
    {"identifier": "Esc", "node": "Esc::Gain", "adr_x": 0, "table": "Five", "property": "../outside.prop"}
  ]}})json";

// Later members of the same name replace earlier ones.
const char* const kGainProperties = R"({"source": {"widget": [
  {"KeyWidth": "120", "KeyHeight": "40"},
  {"KeyWidth": "80", "KeyColor": "red"}
]}})";

// Builds its folder once, loads it once and shares both among the tests, which read the model
// under the name of its file, "M".
class SubControllerFolderTest : public ::testing::Test
{
protected:
    // The folder has to be complete before LoadedFolder is created, since that loads it at once.
    // The value and channel files carry the model's category, "C", as their name.
    static void SetUpTestSuite()
    {
        s_folder = new SpecTest::SpecFolder;
        s_folder->write("C.value", kFolderValues);
        s_folder->write("C.channel", kFolderChannels);
        s_folder->write("M.json", kFolderModel);
        // Created first because the property files below are written into it.
        std::filesystem::create_directory(s_folder->path() / "property");
        s_folder->write("property/gain.json", kGainProperties);
        s_folder->write("property/plain.json", R"({"source": {"other": {"a": "1"}}})");
        // Lies beside the property folder, exactly where "../outside.prop" leads. As the file
        // exists and is well formed, reading it would show up as a "Leaked" property.
        s_folder->write("outside.prop", R"({"source": {"widget": [{"Leaked": "1"}]}})");
        s_loaded = new LoadedFolder(s_folder->path());
    }
    static void TearDownTestSuite()
    {
        // The loaded data goes first, as it was built on the path of the folder deleted after it.
        delete s_loaded;
        delete s_folder;
        s_loaded = nullptr;
        s_folder = nullptr;
    }

    static const SubController& sub() { return s_loaded->sub; }

    static SpecTest::SpecFolder* s_folder;
    static LoadedFolder* s_loaded;
};

SpecTest::SpecFolder* SubControllerFolderTest::s_folder = nullptr;
LoadedFolder* SubControllerFolderTest::s_loaded = nullptr;

const char* const kGain = R"(internal,"Gain",0,-1)";
const char* const kPlain = R"(internal,"Plain",0,-1)";
const char* const kSource = R"(internal,"Src",0,-1)";
// The one key here with a y address other than -1, because its parameter has both axes.
const char* const kCell = R"(internal,"Cell",0,0)";
const char* const kLone = R"(internal,"Lone",0,-1)";
const char* const kWide = R"(internal,"Wide",0,-1)";
const char* const kEscape = R"(internal,"Esc",0,-1)";

} // namespace

TEST_F(SubControllerFolderTest, NamesTheProtocolFamilyAndSceneForms)
{
    ASSERT_TRUE(s_loaded->loaded);
    EXPECT_EQ(sub().getProtocolFamily("M"), 15);
    EXPECT_TRUE(sub().isRecalltExParam("M", kGain));
    EXPECT_TRUE(sub().isRecalltExNode("M", "Strip::Gain"));
    EXPECT_FALSE(sub().isRecalltExParam("M", kPlain));
    EXPECT_TRUE(sub().usesRecalltExNode("M"));
    // There is no model "N", and an unknown model counts as not using the form.
    EXPECT_FALSE(sub().usesRecalltExNode("N"));

    // Comm-forms and table names are both compared with their case: "meter" gets no prefix
    // although "Meter" does, and "AMP.Power" counts as inverted while "amp.power" does not. The
    // "%x" in the address of kSource is passed through unexpanded, so it appears twice. Without a
    // comm-form and address the answer is empty.
    const struct
    {
        const char* key;
        const char* address;
        bool inverted;
    } cases[] = {
        {kGain, "@SCENE:%1%/gain", false},
        {kPlain, "plain", false}, // comm-forms compare exactly
        {kSource, "@SCPMTR:%x %x", true},
        {kCell, "", true},
        {kLone, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sub().getCommandAddress("M", c.key), c.address) << c.key;
        EXPECT_EQ(sub().isInvertedOnOffTable("M", c.key), c.inverted) << c.key;
    }
}

TEST_F(SubControllerFolderTest, AddsTheWidgetDefaultsOfAParameter)
{
    const struct
    {
        const char* key;
        // For kGain the elements of the widget list are merged in order: KeyWidth is first 120,
        // then 80, while KeyHeight from the first element stays and KeyColor comes from the
        // second.
        ParamQuery properties;
    } cases[] = {
        {kGain,
         {{"kept", 1},
          {"KeyWidth", std::string("80")},
          {"KeyHeight", std::string("40")},
          {"KeyColor", std::string("red")}}},
        {kPlain, {{"kept", 1}}},  // no "source.widget"
        {kSource, {{"kept", 1}}}, // no property file
        {kEscape, {{"kept", 1}}}, // a property file outside the property folder is not read
    };
    for (const auto& c : cases) {
        // The entry put in beforehand must survive in each case, also where no properties are
        // found, since the call adds to the caller's query.
        ParamQuery properties{{"kept", 1}};
        SpecTest::outputOf([&] { sub().getSourceWidgetProperties(properties, "M", c.key); });
        EXPECT_EQ(properties, c.properties) << c.key;
    }
    ParamQuery properties;
    // The loop above drops the output, so the refused name is asked for again to check the report.
    // outputOf has removed the header lines, which leaves this single line.
    EXPECT_EQ(SpecTest::outputOf([&] { sub().getSourceWidgetProperties(properties, "M", kEscape); }),
              "Invalid property file name ( ../outside.prop )\n");
}

TEST_F(SubControllerFolderTest, TranslatesAtTheEdgesOfTheLists)
{
    // With five texts the factor is 4, and the product is cut, not rounded: 0.74 gives 2.96 and so
    // position 2, "c"; 0.49 gives 1.96 and "b". Ratios outside 0 to 1 end at the first or last
    // text.
    const struct
    {
        float ratio;
        const char* text;
    } ratios[] = {{0.99f, "d"}, {1.0f, "e"}, {1.5f, "e"}, {-0.2f, "a"}, {0.5f, "c"}, {0.74f, "c"}, {0.49f, "b"}};
    for (const auto& r : ratios)
        EXPECT_EQ(sub().getPhysicalValueAtRatio("M", kGain, r.ratio), r.text) << r.ratio;

    // More texts than raw values: the third text has no raw value.
    EXPECT_EQ(sub().indexOfPhysicalValue("M", kPlain, "3.0V"), 2);
    EXPECT_EQ(sub().contactValueForPhysical("M", kPlain, "3.0V"), kNoContact);
    // No value, unlike the 0 given for a text that is not listed: "3.0" is found at position 2,
    // but the raw values end at position 1.
    EXPECT_EQ(sub().contactValueFromText("M", kPlain, "3.0V"), std::nullopt);
    // The unit is cut, "2.0" is found at position 1, and the raw value there is 2.
    EXPECT_EQ(sub().contactValueFromText("M", kPlain, "2.0V"), 2);
    EXPECT_EQ(sub().physicalValueForContact("M", kPlain, 2), "2.0");
}

TEST_F(SubControllerFolderTest, ListsChannelLabelsPastTheLabelTable)
{
    // The channel name picks the axis, and a name that is not the x axis's falls to y. Channels
    // beyond the label table are labelled with their number, so four channels with two labels read
    // A, B, 3, 4. An axis without a label table is numbered from 1.
    const struct
    {
        const char* key;
        const char* channelName;
        TextList labels;
    } cases[] = {
        {kGain, "Strip", {"A", "B", "3", "4"}},
        {kCell, "Row", {"A", "B", "3", "4"}},
        {kCell, "Col", {"1", "2", "3"}},
        {kCell, "Nothing", {"1", "2", "3"}}, // neither axis: y
        {kGain, "Nothing", {}},              // no y channels
        {kLone, "", {}},
    };
    for (const auto& c : cases) {
        TextList labels;
        SpecTest::outputOf([&] { sub().listChannelLabels(labels, "M", c.key, c.channelName); });
        EXPECT_EQ(labels, c.labels) << c.key << " " << c.channelName;
    }
    // "Col" has no label table, so its first label is the number 1.
    EXPECT_EQ(sub().getChannelLabel("M", kCell, false), "1");

    // A count of 2^31 - 1 channels lists the first 65,536.
    TextList wide;
    sub().listChannelLabels(wide, "M", kWide, "Wide");
    ASSERT_EQ(wide.size(), 65536u);
    // The limit counts labels and numbers together: after A and B the numbering goes on with 3,
    // and the last entry is 65536.
    EXPECT_EQ((TextList{wide[0], wide[1], wide[2], wide.back()}), (TextList{"A", "B", "3", "65536"}));
    // A parameter without any channel count is treated as single, although its count is -1 and not
    // 1.
    EXPECT_TRUE(sub().isSingleChannel("M", kLone));
    EXPECT_EQ(sub().getChannelNum("M", kLone, true), -1);
    EXPECT_EQ(sub().getChannelCountTable("M", kLone, true), "");
}

TEST_F(SubControllerFolderTest, BuildsKeysFromLabelsNumbersAndTexts)
{
    // On a labelled axis the choice must be one of the table's labels, so "4" is refused for
    // "Strip" even though listChannelLabels shows it. On an unlabelled axis a number is taken
    // relative to the first channel number: "4" on "Plain", counted from 1, gives 3, while "2" on
    // "Source", counted from 0, stays 2. A number too large for 32 bits, or any other text, goes
    // into the key as it stands.
    const struct
    {
        const char* node;
        ChannelSelection selection;
        const char* key;
    } cases[] = {
        {"Strip::Gain", {{"Strip", "B"}}, R"(internal,"Gain",1,-1)"},
        {"Strip::Gain", {{"Strip", "4"}}, ""},
        {"Strip::Gain", {{"Strip", "C"}}, ""},
        {"Plain::Gain", {{"Plain", "4"}}, R"(internal,"Plain",3,-1)"},
        {"Plain::Gain", {{"Plain", "+4"}}, R"(internal,"Plain",3,-1)"},
        {"Source::Select", {{"Source", "99999999999"}}, R"(internal,"Src",99999999999,-1)"},
        {"Source::Select", {{"Source", "2"}}, R"(internal,"Src",2,-1)"},
        {"Source::Select", {{"Source", "Left"}}, R"(internal,"Src",Left,-1)"},
        // A channel text for x makes the whole key a text-form key.
        {"Source::Select", {{"Layer", "2"}, {"Source", "Left"}}, R"(internal,"Src",Left,-1)"},
        {"Grid::Cell", {{"Row", "B"}, {"Col", "3"}}, R"(internal,"Cell",1,2)"},
        {"Grid::Cell", {{"Row", "B"}}, ""}, // the cell needs both axes
        {"Grid::Cell", {{"Col", "x"}}, ""},  // a text stands only for x
        // Of 2^31 - 1 channels only the labelled ones are looked at.
        {"Wide::Gain", {{"Wide", "B"}}, R"(internal,"Wide",1,-1)"},
        {"Wide::Gain", {{"Wide", "Z"}}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quietly([&] { return sub().makeParamKeyForNode("M", c.node, c.selection); }), c.key)
            << c.node << " " << c.key;
    }
    // Both addresses come from the selection: "A" is position 0 on x, and channel 2 on y becomes
    // address 1.
    EXPECT_EQ(sub().makeParamKeyForSameNode("M", kCell, {{"Row", "A"}, {"Col", "2"}}), R"(internal,"Cell",0,1)");
    EXPECT_EQ(sub().getFirstParamKeyOfNode("M", "Grid::Cell"), kCell);
}

TEST_F(SubControllerFolderTest, DescribesANodeWithTwoAxes)
{
    // Rows follow the axes, x before y. An axis with a label table is described as "string" with
    // its labels; one without is "int", with an empty label list.
    PropertyTree tree;
    sub().writeNodeDescription(tree, "M", "Grid::Cell");
    EXPECT_EQ(tree.get<std::string>("configuration.title"), "Cell");
    const PropertyTree& rows = tree.get_child("configuration.row");
    ASSERT_EQ(rows.size(), 2u);
    const struct
    {
        const char* name;
        const char* type;
        // The number of channels, not of labels: "Row" reports 4 although its table names two. It
        // is compared as text because the description stores it that way.
        const char* count;
        std::size_t labels;
    } axes[] = {{"Row", "string", "4", 2}, {"Col", "int", "3", 0}};
    // Moves along with the loop over the expected axes. The fatal size check above keeps it from
    // running past the last row.
    auto row = rows.begin();
    for (const auto& axis : axes) {
        EXPECT_EQ(row->second.get<std::string>("item.default"), axis.name);
        EXPECT_EQ(row->second.get<std::string>("value.type"), axis.type) << axis.name;
        EXPECT_EQ(row->second.get<std::string>("value.count"), axis.count) << axis.name;
        EXPECT_EQ(row->second.get<std::string>("value.origin"), "1") << axis.name;
        EXPECT_EQ(row->second.get_child("value.express").size(), axis.labels) << axis.name;
        ++row;
    }

    PropertyTree lone;
    sub().writeNodeDescription(lone, "M", "Lone::Switch");
    // Without channels the row member is still written, but empty, so readers of the description
    // can rely on finding it.
    EXPECT_TRUE(lone.get_child("configuration.row").empty());
    PropertyTree unknown;
    // An unknown model gets the same outline with an empty title and no rows.
    sub().writeNodeDescription(unknown, "N", "Grid::Cell");
    EXPECT_EQ(unknown.get<std::string>("configuration.title"), "");
    EXPECT_TRUE(unknown.get_child("configuration.row").empty());
}

TEST(SubControllerTextTest, NotAvailable)
{
    EXPECT_EQ(notAvailableText(), "N/A");
}
