/*
 * Loads single model files into a CSpec and checks how their entries are indexed, found and
 * converted. A lookup takes an internal key, finds the address range that covers its position and
 * answers from the entry of that range; node keys are converted to and from internal keys through
 * the same entries. Each test writes its own JSON through the fixture, and most of them demand a
 * load without any report. The end of the file covers control sections and the tree of visible
 * nodes.
 */
#include "DeviceSpec/AppearanceTree.h"
#include "DeviceSpec/CSpec.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <boost/property_tree/json_parser.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Device::AppearanceTree;
using Device::CSpec;
using Device::InternalParamKey;
using Device::PropertyTree;
using Device::PublicParamKey;

namespace {

class SpecFileTest : public ::testing::Test
{
protected:
    // Loads a model file whose "device" section also holds `members`.
    std::unique_ptr<CSpec> load(const std::string& members)
    {
        // The members are spliced into a section that already has content, so a non-empty text has
        // to begin with a comma, as the callers' raw strings do.
        auto spec = std::make_unique<CSpec>(m_folder.write("m.json", SpecTest::modelFile("C", "", "", members)), 0);
        EXPECT_TRUE(spec->load()) << members;
        return spec;
    }

    // Loads `members` and expects the load to stay silent.
    std::unique_ptr<CSpec> loadQuietly(const std::string& members)
    {
        // Declared outside the lambda because outputOf hands back only the captured text; the
        // loaded spec has to leave by reference.
        std::unique_ptr<CSpec> spec;
        EXPECT_EQ(SpecTest::outputOf([&] { spec = load(members); }), "") << members;
        return spec;
    }

    // A y of -1 stands for no y address, which is how entries without that axis are keyed.
    static InternalParamKey key(const std::string& identifier, std::int32_t x, std::int32_t y = -1)
    {
        return InternalParamKey(identifier, x, y, std::string());
    }

    static std::string invalidKeyReport(const std::string& identifier, std::int32_t x, std::int32_t y)
    {
        return "An invalid key (identifier : " + identifier + ", adr_x : " + std::to_string(x) +
               ", adr_y : " + std::to_string(y) + ") given at creation !!\n";
    }

    static std::string json(const PropertyTree& tree)
    {
        std::ostringstream out;
        // Passing false turns off pretty printing, so the tree is one line. write_json still ends
        // it with a newline, which expected texts must include.
        boost::property_tree::write_json(out, tree, false);
        return out.str();
    }

    SpecTest::SpecFolder m_folder;
};

} // namespace

TEST_F(SpecFileTest, FileNeedsDeviceAndModelSections)
{
    // Both sections must be present, though an empty model section is enough. A missing section
    // makes the load fail without a report, so the caller has only the return value and check() to
    // go by; broken JSON is reported as well.
    const struct
    {
        const char* what;
        const char* content;
        bool loads;
        std::string output;
    } cases[] = {
        {"model only", R"({"device": {"model": {}}})", true, ""},
        {"no model", R"({"device": {"parameter": [{"identifier": "P", "adr_x": 0}]}})", false, ""},
        {"no device", R"({"model": {"category": "C"}})", false, ""},
        {"empty root", "{}", false, ""},
        {"not JSON", R"({"device": )", false, "<parse error>"},
    };
    for (const auto& c : cases) {
        CSpec spec(m_folder.write("m.json", c.content), 0);
        bool loaded = false;
        const std::string output = SpecTest::outputOf([&] { loaded = spec.load(); });
        EXPECT_EQ(loaded, c.loads) << c.what;
        EXPECT_EQ(spec.check(), c.loads) << c.what;
        // The marker stands for a message whose wording comes from the JSON parser. Only the file
        // name in it is checked, so the test does not depend on that wording.
        if (c.output == "<parse error>")
            EXPECT_NE(output.find("m.json"), std::string::npos) << c.what << ": " << output;
        else
            EXPECT_EQ(output, c.output) << c.what;
    }
}

TEST_F(SpecFileTest, MissingFileIsReportedByName)
{
    CSpec spec(m_folder.path() / "a.json", 0);
    bool loaded = true;
    EXPECT_EQ(SpecTest::outputOf([&] { loaded = spec.load(); }), "File not found ( a.json )\n");
    EXPECT_FALSE(loaded);
}

TEST_F(SpecFileTest, RangeWithoutStartAddressBeginsAtZero)
{
    const auto spec = loadQuietly(R"(, "parameter": [{"identifier": "P", "channel_xnum": 8, "name": "p"}])");
    // A channel count without adr_x implies a start at 0. The entry's key text spells out both
    // addresses, with -1 for the absent y.
    EXPECT_EQ(spec->entryKeyText(key("P", 0)), "P/adr_x:0/adr_y:-1");
    for (const std::int32_t position : {0, 7, 8, 1000})
        EXPECT_EQ(spec->getName(key("P", position)), "p") << position; // the range end is not compared
    std::string name = "?";
    EXPECT_EQ(SpecTest::outputOf([&] { name = spec->getName(key("P", -1)); }), invalidKeyReport("P", -1, -1));
    EXPECT_EQ(name, "");
}

TEST_F(SpecFileTest, PositionFindsTheRangeThatCoversIt)
{
    const std::string first = R"({"identifier": "P", "adr_x": 0, "channel_xnum": 8, "name": "low"})";
    const std::string second = R"({"identifier": "P", "adr_x": 8, "channel_xnum": 8, "name": "high"})";
    // Both file orders are tried because lookup must not depend on them. The range with the
    // highest start not above the position wins: 5 belongs to the start at 0, and 40 to the start
    // at 8 although that range has only eight channels.
    for (const std::string& list : {first + "," + second, second + "," + first}) {
        const auto spec = loadQuietly(R"(, "parameter": [)" + list + "]");
        const struct
        {
            std::int32_t position;
            std::int32_t start;
            const char* name;
        } cases[] = {{0, 0, "low"}, {5, 0, "low"}, {8, 8, "high"}, {40, 8, "high"}};
        for (const auto& c : cases) {
            EXPECT_EQ(spec->rangeStartX(key("P", c.position)), c.start) << list << " at " << c.position;
            EXPECT_EQ(spec->getName(key("P", c.position)), c.name) << list << " at " << c.position;
        }
        EXPECT_EQ(spec->rangeStartX(key("P", -1)), -1);
        // A channel text has no position to compare, so it takes the first range of the
        // identifier, here the one at 0. Without such a text, a position of -1 finds nothing.
        EXPECT_EQ(spec->rangeStartX(InternalParamKey("P", -1, -1, "Left")), 0);
        EXPECT_EQ(spec->rangeStartX(key("Q", 3)), -1);
    }
}

TEST_F(SpecFileTest, PositionBelowTheFirstRangeFindsNothing)
{
    const auto spec = loadQuietly(R"(, "parameter": [{"identifier": "P", "adr_x": 4, "adr_y": 0}])");
    EXPECT_EQ(spec->rangeStartX(key("P", 3, 0)), -1);
    EXPECT_EQ(spec->rangeStartX(key("P", 4, 0)), 4);
    EXPECT_EQ(spec->rangeStartX(key("P", 9, 0)), 4);
    EXPECT_FALSE(spec->hasEntry(key("P", 3, 0)));
    EXPECT_TRUE(spec->hasEntry(key("P", 9, 0)));
}

TEST_F(SpecFileTest, KeysConvertBetweenAddressesAndChannels)
{
    const auto spec = loadQuietly(R"(, "parameter": [
        {"identifier": "Gain", "node": "In::Gain", "adr_x": 32, "channel_xnum": 16},
        {"identifier": "Mix", "node": "Mix::Send", "adr_x": 0, "channel_xnum": 4, "adr_y": 10, "channel_y": 1,
         "channel_ynum": 2}])");
    // An address is the range start plus the channel minus the first channel, which is 1 unless
    // the entry says otherwise. Channel 5 of In::Gain gives 32 + 5 - 1 = 36, and y channel 2 of
    // Mix::Send gives 10 + 2 - 1 = 11. Each row is checked in both directions.
    const struct
    {
        PublicParamKey node;
        InternalParamKey internal;
    } cases[] = {
        {{"In::Gain", 5, -1, ""}, key("Gain", 36)},
        {{"In::Gain", 1, -1, ""}, key("Gain", 32)},
        {{"Mix::Send", 3, 2, ""}, key("Mix", 2, 11)},
        {{"Mix::Send", 1, 1, ""}, key("Mix", 0, 10)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spec->toInternalKey(c.node), c.internal) << c.node.node << " " << c.node.channelX;
        EXPECT_EQ(spec->toNodeKey(c.internal), c.node) << c.internal.identifier << " " << c.internal.adrX;
    }
}

TEST_F(SpecFileTest, KeysOfUnknownParametersConvertToEmptyKeys)
{
    const auto spec = loadQuietly(R"(, "parameter": [{"identifier": "Gain", "node": "In::Gain", "adr_x": 0,
                                                     "channel_xnum": 4}])");
    EXPECT_EQ(spec->toInternalKey({"Out::Gain", 1, -1, ""}), key("", -1));
    EXPECT_EQ(spec->toNodeKey(key("Gain", 2)), (PublicParamKey{"In::Gain", 3, -1, ""}));
    std::string output;
    PublicParamKey converted;
    output = SpecTest::outputOf([&] { converted = spec->toNodeKey(key("Level", 2)); });
    EXPECT_EQ(converted, (PublicParamKey{"", -1, -1, ""}));
    // The report shows adr_x as -1 and not the 2 that was asked for.
    EXPECT_EQ(output, invalidKeyReport("Level", -1, -1)); // no range covers the address
}

TEST_F(SpecFileTest, ConversionOutside32BitsGivesNoAddress)
{
    const auto spec = loadQuietly(R"(, "parameter": [{"identifier": "G", "node": "G", "adr_x": 2147483600,
                                                     "channel_xnum": 100}])");
    // 2147483600 + 48 - 1 is exactly the largest 32-bit value. Channel 49 would be one more, and
    // the answer is -1 instead of a wrapped negative address.
    EXPECT_EQ(spec->toInternalKey({"G", 48, -1, ""}).adrX, 2147483647);
    EXPECT_EQ(spec->toInternalKey({"G", 49, -1, ""}).adrX, -1);
}

TEST_F(SpecFileTest, ChannelTextTravelsAlong)
{
    const auto spec = loadQuietly(R"(, "parameter": [{"identifier": "Src", "node": "Source", "adr_x": 0,
                                                     "channel_x": 0, "name": "source"}])");
    // The key text shows where the lookup lands: the channel text is replaced by the start of the
    // first range, 0, while the y of 3 is passed on even though the entry has no adr_y. The
    // conversions below keep the text and leave the addresses at -1.
    EXPECT_EQ(spec->entryKeyText(InternalParamKey("Src", -1, 3, "Left")), "Src/adr_x:0/adr_y:3");
    EXPECT_EQ(spec->toNodeKey(InternalParamKey("Src", -1, -1, "Left")), (PublicParamKey{"Source", -1, -1, "Left"}));
    EXPECT_EQ(spec->toInternalKey({"Source", -1, -1, "Left"}), InternalParamKey("Src", -1, -1, "Left"));
}

TEST_F(SpecFileTest, EntriesReachOnlyTheIndexesTheyQualifyFor)
{
    std::unique_ptr<CSpec> spec;
    const std::string output = SpecTest::outputOf([&] {
        // Solo has neither an address nor a channel count, so no start can be derived and it is
        // reported. The entry without identifier and node is passed over silently. The parameter
        // and the meter share one index under the same key text, P at address 0, so the section
        // read later replaces the other.
        spec = load(R"(, "parameter": [
            {"name": "no identifier, no node", "adr_x": 0},
            {"identifier": "Solo", "name": "no address"},
            {"identifier": "P", "adr_x": 0, "name": "parameter"}],
          "meter": [{"identifier": "P", "adr_x": 0, "name": "meter", "node": "M"}])");
    });
    EXPECT_EQ(output, invalidKeyReport("Solo", -1, -1)); // reported and indexed all the same
    EXPECT_EQ(spec->getName(key("P", 0)), "meter");     // the later entry of a key text wins
    std::set<std::string> nodes;
    spec->getNodeNames(nodes);
    EXPECT_EQ(nodes, (std::set<std::string>{"M"}));
}

TEST_F(SpecFileTest, ControlSectionsAreIndexedByProtocol)
{
    // The JSON repeats the "control" member on purpose; a property tree keeps repeated names as
    // separate children. A section without a protocol is ignored, and a later one for the same
    // protocol replaces the earlier, so DAZ ends with version 3 and not 1.
    const struct
    {
        const char* what;
        std::string members;
        const char* protocol;
        const char* version;
    } cases[] = {
        {"none", "", "", ""},
        {"one", R"(, "control": {"protocol": "DAZ", "version": "1.0"})", "DAZ", "1.0"},
        {"two protocols", R"(, "control": {"protocol": "DAZ", "version": "1.0"},
                               "control": {"protocol": "HTTP", "version": "2"})",
         "DAZ", "1.0"},
        {"without protocol", R"(, "control": {"version": "9"}, "control": {"protocol": "DAZ", "version": "1"})",
         "DAZ", "1"},
        {"same protocol again", R"(, "control": {"protocol": "DAZ", "version": "1"},
                                     "control": {"protocol": "HTTP", "version": "2"},
                                     "control": {"protocol": "DAZ", "version": "3"})",
         "DAZ", "3"},
    };
    for (const auto& c : cases) {
        const auto spec = loadQuietly(c.members);
        EXPECT_EQ(spec->getProtocol(), c.protocol) << c.what;
        EXPECT_EQ(spec->getVersion(), c.version) << c.what;
    }
}

TEST_F(SpecFileTest, NodeLevelsSplitAtDoubleColons)
{
    // Only a pair of colons separates levels; a single colon or a dot stays in the name. Empty
    // levels are kept, so "A::::B" has three, and an empty text still yields one empty level.
    const struct
    {
        const char* node;
        std::vector<std::string> levels;
    } cases[] = {
        {"Input::Ch1::Gain", {"Input", "Ch1", "Gain"}},
        {"A::::B", {"A", "", "B"}},
        {"::A", {"", "A"}},
        {"A.b::C", {"A.b", "C"}},
        {"A:B", {"A:B"}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppearanceTree::splitLevels(c.node), c.levels) << c.node;
}

TEST_F(SpecFileTest, AppearanceTreeNestsFlaggedNodes)
{
    // The flag may be written as 1 or "true". Mute has two flagged entries but appears once, while
    // Hidden stays out although its second entry is flagged.
    const auto spec = loadQuietly(R"(, "parameter": [
        {"identifier": "G", "adr_x": 0, "node": "Input::Ch1::Gain", "appearance": 1},
        {"identifier": "M", "adr_x": 0, "node": "Input::Ch1::Mute", "appearance": "true"},
        {"identifier": "M", "adr_x": 1, "node": "Input::Ch1::Mute", "appearance": 1},
        {"identifier": "H", "adr_x": 0, "node": "Hidden", "appearance": 0},
        {"identifier": "H", "adr_x": 1, "node": "Hidden", "appearance": 1},
        {"identifier": "D", "adr_x": 0, "node": "Out.Main::Level", "appearance": 1}])");
    PropertyTree tree;
    // Old content must be gone afterwards, so the call replaces the tree and does not add to it.
    tree.put("stale", "x");
    spec->getAppearanceTree(tree);
    // Each leaf holds the full node name. Out.Main has to remain a single level: a property tree
    // path treats a dot as a separator, so adding it as a plain path would split it in two.
    EXPECT_EQ(json(tree), R"({"Input":{"Ch1":{"Gain":"Input::Ch1::Gain","Mute":"Input::Ch1::Mute"}},)"
                          R"("Out.Main":{"Level":"Out.Main::Level"}})"
                          "\n");
}
