/*
 * Checks what a loaded CSpec answers about parameters, nodes, the model and its property files.
 * The fixture writes a model, a value table and a channel table to a folder, loads them and hands
 * the tables to the spec as plain pointers. A parameter is reached by key, which picks an entry by
 * identifier and address, or by node, which takes the first entry of that node. The entry then
 * names a table, and value or label queries go on to look there. A gap at any of these steps gives
 * an empty text, an empty list, 0 or -1, depending on the query.
 */
#include "DeviceSpec/CParamChannelTable.h"
#include "DeviceSpec/CParamValueTable.h"
#include "DeviceSpec/CSpec.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Device::CoefficientMap;
using Device::CParamChannelTable;
using Device::CParamValueTable;
using Device::CSpec;
using Device::IntegerList;
using Device::InternalParamKey;
using Device::PropertyTree;
using Device::TextList;

namespace {

// The entries are picked for their edge cases. The two "Lvl" entries share a node and cover x
// addresses 0 to 3 and 4 to 7; they spell their flags differently. "Sw" names a channel count the
// channel table lacks, "Neg" a value table that doesn't exist, and "Lone" has no node. Changing
// one entry can affect several tests.
const char* const kModel = R"({"device": {
  "model": {"category": "C", "class-name": "DAZ", "ui-model-name": "M", "check-model-name": "M-1",
            "classify": "Mixer", "display-order": " 3 ", "model-no-for-synthesizing": "x",
            "series": "S", "type": "T", "search-model-name": "M-s", "extra": {"deep": "d"}},
  "identifier": {"auto": {"protocol": "P", "label": "Unit ID", "range-min": "01", "range-max": "0F"},
                 "manual": {"id-type": "IP"}},
  "parameter": [
    {"identifier": "Lvl", "node": "In::Level", "adr_x": 0, "channel_xnum": 4, "channel_xname": "Input",
     "channel_xcount": "Stereo", "table": "Fader", "name": "Level", "address": "X:In/Level",
     "comm-form": "Parameter", "behavior": "Level", "aspect": "Fader", "default": "0.0",
     "readonly": 1, "appearance": "true", "property": "level.json"},
    {"identifier": "Lvl", "node": "In::Level", "adr_x": 4, "channel_x": 5, "channel_xnum": 4,
     "name": "Level 5-8", "readonly": "true", "appearance": 1, "property": "broken.json"},
    {"identifier": "Sw", "node": "In::On", "adr_x": 0, "channel_x": -3, "channel_xnum": 4, "table": "Switch",
     "channel_ycount": "Nope", "property": "missing.json"},
    {"identifier": "Neg", "node": "Neg", "adr_x": 0, "channel_x": -3, "table": "Absent"},
    {"identifier": "Lone", "adr_x": 7, "name": "no node"}
  ]}})";

// "Fader" has the means "Input" and a unit, so it can translate values; "Switch" is a "List" and
// can't. The contact and physical lists run in parallel: position 1 of "Fader" pairs 0 with "0.0".
const char* const kValues = R"({"device": {"table": [
  {"name": "Fader", "format": {"type": "table"}, "means": "Input", "unit": "dB", "index_size": 3,
   "viewpos_size": 3, "viewpos_contact": [-1000, 0, 1000], "viewpos_physical": ["-10.0", "0.0", "10.0"],
   "scale_a": [{"step": 0, "text": "min"}], "scale_b": [{"step": 2, "text": "max"}]},
  {"name": "Switch", "format": {"type": "table"}, "means": "List",
   "viewpos_contact": [0, 1], "viewpos_physical": ["Off", "On"], "scale_a": [{"step": 0, "text": "Off"}]}
]}})";

// The tables belong to the fixture and the spec merely points at them. Members are destroyed in
// reverse order of declaration, so m_spec has to stay below the tables to go first.
class SpecQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_values = m_folder.load<CParamValueTable>("C.value", kValues);
        m_channels = m_folder.load<CParamChannelTable>("C.channel", SpecTest::kChannelTable);
        // load() returns a spec without tables; until the two setters run, value and label queries
        // have nothing to look in.
        m_spec = load(kModel);
        m_spec->setValueTable(m_values.get());
        m_spec->setChannelTable(m_channels.get());
    }

    // Every call writes M.json again, so a second spec made within a test replaces the model file
    // of m_spec. The new spec has no tables attached.
    std::unique_ptr<CSpec> load(const std::string& content)
    {
        auto spec = std::make_unique<CSpec>(m_folder.write("M.json", content), 0);
        EXPECT_TRUE(spec->load());
        return spec;
    }

    // Leaves y at -1, which suits the parameters here because none of those in kModel has a y
    // address.
    static InternalParamKey key(const std::string& identifier, std::int32_t x)
    {
        return InternalParamKey(identifier, x, -1, std::string());
    }

    SpecTest::SpecFolder m_folder;
    std::unique_ptr<CParamValueTable> m_values;
    std::unique_ptr<CParamChannelTable> m_channels;
    std::unique_ptr<CSpec> m_spec;
};

} // namespace

TEST_F(SpecQueryTest, ParameterMembersByKey)
{
    const CSpec& s = *m_spec;
    // Address 2 falls in the first "Lvl" entry, which starts at 0 and has four channels.
    const InternalParamKey level = key("Lvl", 2);
    EXPECT_EQ(s.getAddress(level), "X:In/Level");
    EXPECT_EQ(s.getAspect(level), "Fader");
    EXPECT_EQ(s.getBehavior(level), "Level");
    EXPECT_EQ(s.getCommForm(level), "Parameter");
    EXPECT_EQ(s.getName(level), "Level");
    EXPECT_EQ(s.getNode(level), "In::Level");
    EXPECT_EQ(s.getDefault(level), "0.0");
    EXPECT_EQ(s.getTableName(level), "Fader");
    EXPECT_EQ(s.getChannelXNum(level), 4);
    // No "channel_ynum" in the entry, and a missing count reads as -1, not 0.
    EXPECT_EQ(s.getChannelYNum(level), -1);
    EXPECT_EQ(s.getChannelXName(level), "Input");
    EXPECT_EQ(s.getChannelXCount(level), "Stereo");
    // Address 6 lies past the first entry's 0 to 3 and within the second one's 4 to 7, so the same
    // identifier gives another name.
    EXPECT_EQ(s.getName(key("Lvl", 6)), "Level 5-8");
}

TEST_F(SpecQueryTest, FlagsReadAsIntegerOrAsTruthValue)
{
    EXPECT_TRUE(m_spec->isReadOnly(key("Lvl", 0)));
    EXPECT_FALSE(m_spec->isReadOnly(key("Lvl", 4)));       // "true" is not 1
    EXPECT_FALSE(m_spec->hasAppearance(key("Lvl", 0)));    // "true" is not 1
    EXPECT_TRUE(m_spec->hasAppearance(key("Lvl", 4)));
    // The same entry that answers false by key answers true by node: the key query wants the
    // number 1, while the node query also accepts the word.
    EXPECT_TRUE(m_spec->hasAppearanceByNode("In::Level")); // the first entry's "true"
    EXPECT_FALSE(m_spec->hasAppearanceByNode("In::On"));
}

// The key is well formed but matches no entry. That is an ordinary answer, so nothing may be
// printed, in contrast to the malformed keys of the next test.
TEST_F(SpecQueryTest, UnknownKeyAnswersEmptyWithoutAReport)
{
    const InternalParamKey unknown = key("Nope", 0);
    const std::string output = SpecTest::outputOf([&] {
        EXPECT_EQ(m_spec->getAddress(unknown), "");
        EXPECT_EQ(m_spec->getName(unknown), "");
        EXPECT_EQ(m_spec->getChannelXNum(unknown), -1);
        EXPECT_FALSE(m_spec->isReadOnly(unknown));
        EXPECT_FALSE(m_spec->hasAppearance(unknown));
        EXPECT_FALSE(m_spec->hasEntry(unknown));
        EXPECT_TRUE(m_spec->getPhysicalValues(unknown).empty());
        EXPECT_TRUE(m_spec->getContactValues(unknown).empty());
        EXPECT_TRUE(m_spec->getScaleAMap(unknown).empty());
        EXPECT_EQ(m_spec->translateValue(unknown, "0"), "");
    });
    EXPECT_EQ(output, "");
}

TEST_F(SpecQueryTest, KeyThatIsNotWellFormedIsReportedAtLookup)
{
    const struct
    {
        InternalParamKey key;
        const char* report;
    } cases[] = {
        {InternalParamKey(), "An invalid key (identifier : , adr_x : -1, adr_y : -1) given at creation !!\n"},
        {key("", 2), "An invalid key (identifier : , adr_x : 2, adr_y : -1) given at creation !!\n"},
        {key("Lvl", -1), "An invalid key (identifier : Lvl, adr_x : -1, adr_y : -1) given at creation !!\n"},
    };
    for (const auto& c : cases) {
        std::string name = "?";
        // The keys were made before the capture starts, so this text comes from the lookup, even
        // though it speaks of creation. name starts as "?" to show that getName really returned an
        // empty text.
        EXPECT_EQ(SpecTest::outputOf([&] { name = m_spec->getName(c.key); }), c.report);
        EXPECT_EQ(name, "");
    }
}

TEST_F(SpecQueryTest, NodeQueriesAnswerFromTheFirstEntry)
{
    // Two entries share this node; the second would answer "Level 5-8".
    EXPECT_EQ(m_spec->getNameByNode("In::Level"), "Level");
    EXPECT_EQ(m_spec->getBehaviorByNode("In::Level"), "Level");
    EXPECT_EQ(m_spec->getCommFormByNode("In::Level"), "Parameter");
    EXPECT_EQ(m_spec->getTableNameByNode("In::Level"), "Fader");
    EXPECT_EQ(m_spec->getChannelXNumByNode("In::Level"), 4);
    EXPECT_EQ(m_spec->getChannelYNumByNode("In::Level"), -1);
    EXPECT_EQ(m_spec->getChannelXNameByNode("In::Level"), "Input");
    EXPECT_EQ(m_spec->getNameByNode("Nowhere"), "");
    EXPECT_EQ(m_spec->getChannelXNumByNode("Nowhere"), -1);
}

TEST_F(SpecQueryTest, FirstChannelOfANode)
{
    const struct
    {
        const char* node;
        std::int32_t x;
        std::int32_t y;
    } cases[] = {
        {"In::Level", 1, -1}, // counted channels without "channel_x" start at 1
        {"In::On", 1, -1},    // a negative "channel_x" with channels starts at 1
        {"Neg", -3, -1},      // a negative "channel_x" without channels stays
        {"Nowhere", -1, -1},
    };
    for (const auto& c : cases) {
        // Both directions are checked per node. No entry has a y channel, so y stays at -1
        // throughout.
        EXPECT_EQ(m_spec->getChannelXStartByNode(c.node), c.x) << c.node;
        EXPECT_EQ(m_spec->getChannelYStartByNode(c.node), c.y) << c.node;
    }
}

TEST_F(SpecQueryTest, ChannelLabelsComeFromTheChannelTable)
{
    // One list goes through all four calls, so it shows that labels are appended: "Stereo" adds L
    // and R twice, by key and by node, and the last two calls add nothing.
    TextList names{"kept"};
    m_spec->getChannelXCountNames(names, key("Lvl", 0));
    m_spec->getChannelXCountNamesByNode(names, "In::Level");
    m_spec->getChannelYCountNamesByNode(names, "In::On"); // names an entry the table lacks
    m_spec->getChannelXCountNamesByNode(names, "Nowhere");
    EXPECT_EQ(names, (TextList{"kept", "L", "R", "L", "R"}));
    EXPECT_TRUE(m_spec->hasChannelXCountByNode("In::Level"));
    // The model does name a count here, "Nope"; without a matching entry in the channel table it
    // doesn't count as having one.
    EXPECT_FALSE(m_spec->hasChannelYCountByNode("In::On"));
    EXPECT_EQ(m_spec->getChannelXCountSizeByNode("In::Level"), 2);
    EXPECT_EQ(m_spec->getChannelYCountSizeByNode("In::Level"), 0);

    // Taking the table away is allowed, and the model's "Stereo" alone then yields no labels, no
    // count and a size of 0.
    m_spec->setChannelTable(nullptr);
    TextList none;
    m_spec->getChannelXCountNamesByNode(none, "In::Level");
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(m_spec->hasChannelXCountByNode("In::Level"));
    EXPECT_EQ(m_spec->getChannelXCountSizeByNode("In::Level"), 0);
}

TEST_F(SpecQueryTest, ValuesComeFromTheValueTable)
{
    const InternalParamKey level = key("Lvl", 1);
    EXPECT_EQ(m_spec->getTableMeans(level), "Input");
    EXPECT_EQ(m_spec->getTableMeansByNode("In::On"), "List");
    EXPECT_EQ(m_spec->getTableUnit(level), "dB");
    EXPECT_EQ(m_spec->getIndexSize(level), 3);
    EXPECT_EQ(m_spec->getViewSize(level), 3);
    EXPECT_EQ(m_spec->getContactValues(level), (IntegerList{-1000, 0, 1000}));
    EXPECT_EQ(m_spec->getPhysicalValues(level), (TextList{"-10.0", "0.0", "10.0"}));
    EXPECT_EQ(m_spec->getPhysicalValuesByNode("In::On"), (TextList{"Off", "On"}));
    EXPECT_EQ(m_spec->getScaleAMap(level), (CoefficientMap{{0, "min"}}));
    EXPECT_EQ(m_spec->getScaleBMap(level), (CoefficientMap{{2, "max"}}));
    EXPECT_TRUE(m_spec->getScaleCMap(level).empty());
    EXPECT_EQ(m_spec->findContactValueAt(level, 2), 1000);
    // The list has three values, so 2 is the last position; 3 gives no value instead of a default
    // that could pass for a real one.
    EXPECT_EQ(m_spec->findContactValueAt(level, 3), std::nullopt);
    EXPECT_EQ(m_spec->findPhysicalValueAt(level, 0), "-10.0");
    EXPECT_EQ(m_spec->findPhysicalValueAt(level, 3), std::nullopt);
    // 4 lies between the contact values 0 and 1000. The answer is the physical text paired with 0,
    // which is "0.0", followed by the unit "dB".
    EXPECT_EQ(m_spec->translateValue(level, "4"), "0.0dB");
    EXPECT_EQ(m_spec->translateValue(key("Sw", 0), "1"), ""); // not an input table
}

TEST_F(SpecQueryTest, TableThatIsNotThereAnswersEmpty)
{
    // The entry exists but names the table "Absent", so the lookup gets as far as the value table
    // and finds nothing there.
    const InternalParamKey absent = key("Neg", 0);
    EXPECT_TRUE(m_spec->getPhysicalValues(absent).empty());
    EXPECT_EQ(m_spec->translateValue(absent, "0"), "");
    EXPECT_EQ(m_spec->getTableMeans(absent), "");
    EXPECT_EQ(m_spec->getIndexSize(absent), 0);

    // With no value table at all, a parameter whose table name is good gets the same empty
    // answers.
    m_spec->setValueTable(nullptr);
    EXPECT_TRUE(m_spec->getPhysicalValues(key("Lvl", 0)).empty());
    EXPECT_EQ(m_spec->getTableUnit(key("Lvl", 0)), "");
    EXPECT_EQ(m_spec->translateValue(key("Lvl", 0), "0"), "");
}

TEST_F(SpecQueryTest, ModelAndIdentification)
{
    const CSpec& s = *m_spec;
    EXPECT_EQ(s.getCategory(), "C");
    EXPECT_EQ(s.getClassName(), "DAZ");
    EXPECT_EQ(s.getUiModelName(), "M");
    EXPECT_EQ(s.getCheckModelName(), "M-1");
    EXPECT_EQ(s.getSearchModelName(), "M-s");
    EXPECT_EQ(s.getClassify(), "Mixer");
    EXPECT_EQ(s.getSeries(), "S");
    EXPECT_EQ(s.getType(), "T");
    // The dot steps into a nested object: "deep" inside "extra".
    EXPECT_EQ(s.getModelText("extra.deep"), "d");
    // The model has " 3 " with blanks around it, which still reads as a number; the "x" on the
    // next line doesn't and gives -1.
    EXPECT_EQ(s.getDisplayOrder(), 3);
    EXPECT_EQ(s.getModelNoForSynthesizing(), -1);
    EXPECT_TRUE(s.hasAuto());
    EXPECT_TRUE(s.hasManual());
    EXPECT_EQ(s.getAutoProtocol(), "P");
    EXPECT_EQ(s.getAutoLabel(), "Unit ID");
    EXPECT_EQ(s.getAutoRangeMin(), "01");
    EXPECT_EQ(s.getAutoRangeMax(), "0F");
    // The "auto" section is there but has no "type", so a missing member reads as empty.
    EXPECT_EQ(s.getAutoType(), "");
    EXPECT_EQ(s.getManualIdType(), "IP");

    // With no "identifier" section neither way of identification exists. A missing display order
    // gives the same -1 as an unreadable one.
    const auto bare = load(R"({"device": {"model": {}}})");
    EXPECT_FALSE(bare->hasAuto());
    EXPECT_FALSE(bare->hasManual());
    EXPECT_EQ(bare->getAutoLabel(), "");
    EXPECT_EQ(bare->getDisplayOrder(), -1);
    EXPECT_EQ(bare->getCategory(), "");
}

TEST_F(SpecQueryTest, PropertyFilesBesideTheModel)
{
    // Hands in a tree that already holds "before", so the caller can tell a tree left alone from
    // one that was filled or emptied. output is overwritten on each call and belongs to the latest
    // one.
    const auto treeOf = [this](const InternalParamKey& key, std::string& output) {
        PropertyTree tree;
        tree.put("before", "x");
        output = SpecTest::outputOf([&] { m_spec->getPropertySources(tree, key); });
        return tree;
    };
    // Property files are looked up in a "property" folder next to the model file. missing.json,
    // which "Sw" names, is deliberately not written.
    std::filesystem::create_directory(m_folder.path() / "property");
    m_folder.write("property/level.json", R"({"source": {"widget": [{"Color": "red"}]}})");
    m_folder.write("property/broken.json", R"({"source": )");
    std::string output;

    // Array elements have an empty key in the tree, so the path has two dots in a row where it
    // passes through the "widget" array.
    EXPECT_EQ(treeOf(key("Lvl", 0), output).get<std::string>("source.widget..Color", ""), "red");
    EXPECT_EQ(output, "");
    EXPECT_EQ(treeOf(key("Sw", 0), output).get<std::string>("before"), "x"); // no such file
    EXPECT_EQ(output, "");
    EXPECT_EQ(treeOf(key("Neg", 0), output).get<std::string>("before"), "x"); // no "property"
    // A file that exists but can't be parsed differs from an absent one: the tree comes back
    // empty, without "before", and a line names the file.
    EXPECT_TRUE(treeOf(key("Lvl", 4), output).empty());                        // not JSON
    EXPECT_NE(output.find("broken.json"), std::string::npos) << output;
}

TEST_F(SpecQueryTest, AddressOfTheFirstChannel)
{
    // The second argument is an offset counted from 0 and added to the address of the first
    // channel, so 0 + 2 gives 2.
    EXPECT_EQ(m_spec->getAdrXOfChannel("Lvl", 2), 2);   // first node's first channel is at address 0
    EXPECT_EQ(m_spec->getAdrXOfChannel("Lone", 2), 2);  // no node: the offset alone
    // An unknown identifier isn't an error here; the offset comes back unchanged.
    EXPECT_EQ(m_spec->getAdrXOfChannel("Nope", 5), 5);
    EXPECT_EQ(m_spec->getAdrYOfChannel("Lvl", 2), 2);   // no y address

    // A first address other than 0 is needed to see the addition: 16 + 2 gives 18 for x and 3 + 2
    // gives 5 for y. Two y channels from 3 cover 3 and 4, so the offset isn't held to the channel
    // count.
    const auto shifted = load(R"({"device": {"model": {}, "parameter": [
        {"identifier": "Out", "node": "Out::Level", "adr_x": 16, "channel_xnum": 8, "adr_y": 3,
         "channel_ynum": 2}]}})");
    EXPECT_EQ(shifted->getAdrXOfChannel("Out", 2), 18);
    EXPECT_EQ(shifted->getAdrYOfChannel("Out", 2), 5);
}

TEST_F(SpecQueryTest, NodeNames)
{
    std::set<std::string> names{"kept"};
    m_spec->getNodeNames(names);
    // Names are added to the caller's set. "In::Level" appears once although two entries have it,
    // and "Lone" adds nothing because it has no node.
    EXPECT_EQ(names, (std::set<std::string>{"kept", "In::Level", "In::On", "Neg"}));
}
