/*
 * Writes small JSON table files into a test folder, loads them through the value table and channel
 * table classes, and compares what the getters answer. The value table cases build their text from
 * two helpers, one for the device and table wrapper and one for an entry with replaceable members.
 * Cases about loading call load() themselves while capturing the printed text, so result and
 * message are checked separately. The other tests let the folder helper build and load the table,
 * then read lists, single members and answers for unknown names.
 */
#include "DeviceSpec/CParamChannelTable.h"
#include "DeviceSpec/CParamValueTable.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using Device::CParamChannelTable;
using Device::CParamValueTable;
using Device::CoefficientMap;
using Device::IntegerList;
using Device::TextList;

namespace {

// The text ends with the name of the failing entry, so it matches only cases whose entry is called
// "E", the name entry() gives.
const std::string kBadItem = "source type value could not be interpreted as target ( table : E )\n";

// A value-table file holding the given entries.
std::string valueFile(const std::string& entries)
{
    // The entries go in unquoted and unescaped. A caller that passes several must put the commas
    // between them itself.
    return R"({"device": {"table": [)" + entries + "]}}";
}

// An ordinary entry "E" whose members can be replaced one at a time.
std::string entry(const std::string& contact = "[0, 10]", const std::string& physical = R"(["Off", "On"])",
                  const std::string& scaleA = R"([{"step": 0, "text": "x"}])", const std::string& more = "")
{
    // An empty argument leaves the member out altogether, while "[]" keeps it with an empty list;
    // the cases below need both forms. The text in more is appended as it is, so it must begin
    // with a comma.
    std::string text = R"({"name": "E", "format": {"type": "table"})";
    if (!contact.empty())
        text += R"(, "viewpos_contact": )" + contact;
    if (!physical.empty())
        text += R"(, "viewpos_physical": )" + physical;
    if (!scaleA.empty())
        text += R"(, "scale_a": )" + scaleA;
    return text + more + "}";
}

struct FileCase
{
    const char* what;
    std::string content;
    // Kept apart from the output because the two do not go together: a bad scale_b item prints the
    // message and still loads, and a missing member fails without printing anything.
    bool loads;
    std::string output;
};

class ValueTableTest : public ::testing::Test
{
protected:
    SpecTest::SpecFolder m_folder;
};

} // namespace

TEST_F(ValueTableTest, FileLoadsOnlyWhenEveryEntryReads)
{
    // An absent or empty required member makes the load fail silently, while a value that is
    // present but unreadable also prints kBadItem. Device values may be whole numbers or texts of
    // them, but a plus sign, a leading space or a fraction such as 5.0 is refused. 2147483648 is
    // one more than a signed 32-bit integer can hold. A single bad entry fails the whole file,
    // even beside a good one.
    const FileCase cases[] = {
        {"ordinary entry", valueFile(entry()), true, ""},
        {"negative device value", valueFile(entry("[-5, 10]")), true, ""},
        {"device values as texts", valueFile(entry(R"(["0", "10"])")), true, ""},
        {"device value with plus sign", valueFile(entry(R"(["+5", 10])")), false, kBadItem},
        {"fractional device value", valueFile(entry("[5.0, 10]")), false, kBadItem},
        {"device value after a space", valueFile(entry(R"([" 5", 10])")), false, kBadItem},
        {"device value above 32 bits", valueFile(entry("[2147483648, 10]")), false, kBadItem},
        {"empty display text", valueFile(entry("[0, 10]", R"(["Off", ""])")), false, kBadItem},
        {"no device values", valueFile(entry("")), false, ""},
        {"empty display texts", valueFile(entry("[0, 10]", "[]")), false, ""},
        {"no scale_a", valueFile(entry("[0, 10]", R"(["Off", "On"])", "")), false, ""},
        {"empty scale_a", valueFile(entry("[0, 10]", R"(["Off", "On"])", "[]")), false, ""},
        {"scale_a step not an integer", valueFile(entry("[0]", R"(["x"])", R"([{"step": "x", "text": "a"}])")),
         false, kBadItem},
        {"scale_a step -1", valueFile(entry("[0]", R"(["x"])", R"([{"step": -1, "text": "a"}])")), false, kBadItem},
        {"scale_a without text", valueFile(entry("[0]", R"(["x"])", R"([{"step": 1}])")), false, kBadItem},
        {"bad scale_b item", valueFile(entry("[0]", R"(["x"])", R"([{"step": 0, "text": "a"}])",
                                             R"(, "scale_b": [{"step": 0, "text": ""}])")),
         true, kBadItem},
        {"no format", valueFile(R"({"name": "E", "viewpos_contact": [0], "viewpos_physical": ["x"]})"), false, ""},
        {"unknown format type", valueFile(R"({"name": "E", "format": {"type": "list"}})"), false, ""},
        {"calculated entry of unknown name",
         valueFile(R"({"name": "E", "format": {"type": "calcuration"}, "scale_a": [{"step": 0, "text": "a"}]})"),
         false, ""},
        {"one bad entry among good ones",
         valueFile(entry() + "," + R"({"name": "F", "format": {"type": "table"}})"), false, ""},
        {"no named entry", valueFile(R"({"format": {"type": "table"}})"), false, ""},
        {"no device section", R"({"table": []})", false, ""},
        {"empty root", "{}", false, ""},
    };
    for (const FileCase& c : cases) {
        // A new table for each case, so nothing read from an earlier file can influence the
        // result.
        CParamValueTable table(m_folder.write("case.value", c.content), 0);
        bool loaded = false;
        // outputOf returns the printed text, so the result of load() has to leave the lambda
        // through the captured variable.
        const std::string output = SpecTest::outputOf([&] { loaded = table.load(); });
        EXPECT_EQ(loaded, c.loads) << c.what;
        EXPECT_EQ(output, c.output) << c.what;
    }
}

TEST_F(ValueTableTest, ListsAndMembersOfAnEntry)
{
    // The second step is written as a text and still counts as the number 1. The map orders by
    // step, so "b" at 1 comes before "a" at 3 although the file lists them the other way round.
    const std::string scaleA = R"([{"step": 3, "text": "a"}, {"step": "1", "text": "b"}, {"step": 3, "text": "c"}])";
    const auto table = m_folder.load<CParamValueTable>(
        "t.value", valueFile(entry("[-5, 10]", R"(["Off", "On"])", scaleA,
                                   R"(, "means": "List", "unit": "dB", "si_prefix": "k", "index_size": " 2 ",
                                        "viewpos_size": "x", "scale_c": [{"step": 0, "text": "z"}])")));
    EXPECT_EQ(table->getContactValues("E"), (IntegerList{-5, 10}));
    EXPECT_EQ(table->getPhysicalValues("E"), (TextList{"Off", "On"}));
    EXPECT_EQ(table->getScaleAMap("E"), (CoefficientMap{{1, "b"}, {3, "a"}})); // an equal step keeps the first
    // The file has no scale_b at all, which gives an empty map and does not stop the entry from
    // loading.
    EXPECT_TRUE(table->getScaleBMap("E").empty());
    EXPECT_EQ(table->getScaleCMap("E"), (CoefficientMap{{0, "z"}}));
    EXPECT_EQ(table->getMeans("E"), "List");
    EXPECT_EQ(table->getUnit("E"), "dB");
    // Spaces around the number are accepted here, unlike in the device values, where " 5" makes
    // the whole load fail.
    EXPECT_EQ(table->getIndexSize("E"), 2);
    // An unreadable size falls back to 0 and leaves the entry usable.
    EXPECT_EQ(table->getViewSize("E"), 0);
    EXPECT_EQ(table->findContactValueAt("E", 1), 10);
    // Both lists hold two items, so position 2 is the first one past the end and must give no
    // value.
    EXPECT_EQ(table->findContactValueAt("E", 2), std::nullopt);
    EXPECT_EQ(table->findPhysicalValueAt("E", 0), "Off");
    EXPECT_EQ(table->findPhysicalValueAt("E", 2), std::nullopt);
}

TEST_F(ValueTableTest, UnknownEntryAnswersLikeAnEmptyOne)
{
    // The file holds only "E". Each getter asked for another name must answer with its empty
    // value, so callers that do not ask hasEntry first get no error.
    const auto table = m_folder.load<CParamValueTable>("t.value", valueFile(entry()));
    EXPECT_FALSE(table->hasEntry("Nope"));
    EXPECT_TRUE(table->getContactValues("Nope").empty());
    EXPECT_TRUE(table->getPhysicalValues("Nope").empty());
    EXPECT_TRUE(table->getScaleAMap("Nope").empty());
    EXPECT_EQ(table->getMeans("Nope"), "");
    EXPECT_EQ(table->getSiPrefix("Nope"), '\0');
    EXPECT_EQ(table->getIndexSize("Nope"), 0);
    EXPECT_EQ(table->findContactValueAt("Nope", 0), std::nullopt);
    EXPECT_EQ(table->translateValue("Nope", "0"), "");
}

TEST_F(ValueTableTest, SiPrefixIsASingleCharacter)
{
    // A prefix longer than one character is not shortened to its first letter: "kHz" gives '\0',
    // the same answer as an empty text.
    const struct
    {
        const char* prefix;
        char expected;
    } cases[] = {{"k", 'k'}, {"m", 'm'}, {"kHz", '\0'}, {"", '\0'}};
    for (const auto& c : cases) {
        const auto table = m_folder.load<CParamValueTable>(
            "t.value", valueFile(entry("[0]", R"(["x"])", R"([{"step": 0, "text": "a"}])",
                                       std::string(R"(, "si_prefix": ")") + c.prefix + "\"")));
        EXPECT_EQ(table->getSiPrefix("E"), c.expected) << c.prefix;
    }
}

TEST_F(ValueTableTest, CalculatedEntriesGenerateTheirLists)
{
    // The texts are the device values divided by 1000 with two decimals. DelayTime1000 has 100001
    // values from 0 to 1000000, which is 100000 steps of 10, so the second text is 10 / 1000 =
    // "0.01m". The VANTOR entry has 12048 steps of 83: 83 / 1000 shows as "0.08m", and the last
    // value 999984 as "999.98m".
    const struct
    {
        const char* name;
        std::size_t count;
        std::int32_t lastValue;
        const char* secondText;
        const char* lastText;
    } cases[] = {
        {"DelayTime1000", 100001, 1000000, "0.01m", "1000.00m"},
        {"DelayTime500", 50001, 500000, "0.01m", "500.00m"},
        {"DelayTime250", 25001, 250000, "0.01m", "250.00m"},
        {"DelayTime140", 14001, 140000, "0.01m", "140.00m"},
        {"DelayTime100", 10001, 100000, "0.01m", "100.00m"},
        {"DelayTime50", 5001, 50000, "0.01m", "50.00m"},
        {"VANTOR.DelayTime1000", 12049, 999984, "0.08m", "999.98m"},
    };
    for (const auto& c : cases) {
        // The entry carries no viewpos lists, so both lists can only come from its name. The type
        // must be spelled "calcuration" exactly as here, since that is the word the loader is
        // tested with.
        const auto table = m_folder.load<CParamValueTable>(
            "t.value", valueFile(std::string(R"({"name": ")") + c.name +
                                 R"(", "format": {"type": "calcuration"}, "scale_a": [{"step": 0, "text": "0"}]})"));
        const IntegerList& values = table->getContactValues(c.name);
        const TextList& texts = table->getPhysicalValues(c.name);
        // These stop the test when a size is wrong, because front(), back() and texts[1] below
        // must not be used on a list that is too short.
        ASSERT_EQ(values.size(), c.count) << c.name;
        ASSERT_EQ(texts.size(), c.count) << c.name;
        EXPECT_EQ(values.front(), 0) << c.name;
        EXPECT_EQ(values.back(), c.lastValue) << c.name;
        EXPECT_EQ(texts.front(), "0.00m") << c.name;
        EXPECT_EQ(texts[1], c.secondText) << c.name;
        EXPECT_EQ(texts.back(), c.lastText) << c.name;
    }
}

TEST_F(ValueTableTest, ChannelTableEntries)
{
    // The last entry has no name. It does not keep the two named ones from being loaded.
    const auto table = m_folder.load<CParamChannelTable>("t.channel", R"({"device": {"table": [
        {"name": "Stereo", "table_size": 2, "count_name": ["L", "R"]},
        {"name": "Bare"},
        {"table_size": 4}
      ]}})");
    // Starts with one item to show that getCountNames appends to the list and does not replace it.
    // "Bare" and "Nope" add nothing.
    TextList names{"first"};
    table->getCountNames(names, "Stereo");
    table->getCountNames(names, "Bare");
    table->getCountNames(names, "Nope");
    EXPECT_EQ(names, (TextList{"first", "L", "R"}));
    EXPECT_EQ(table->getTableSize("Stereo"), 2);
    EXPECT_EQ(table->getTableSize("Bare"), 0);
    EXPECT_EQ(table->getTableSize("Nope"), 0);
    // A size of 0 is the answer for an entry without table_size and for an unknown name alike;
    // only hasTable tells the two apart.
    EXPECT_TRUE(table->hasTable("Bare"));
    EXPECT_FALSE(table->hasTable("Nope"));
}

TEST_F(ValueTableTest, ChannelTableNeedsANamedEntry)
{
    // As with value tables, a file with no usable entry fails without a message. An entry that has
    // a size but no name does not count.
    const FileCase cases[] = {
        {"no named entry", R"({"device": {"table": [{"table_size": 2}]}})", false, ""},
        {"no table", R"({"device": {"other": []}})", false, ""},
        {"no device section", R"({"table": [{"name": "A"}]})", false, ""},
    };
    for (const FileCase& c : cases) {
        CParamChannelTable table(m_folder.write("case.channel", c.content), 0);
        // Starts as true because each case expects false, so the false has to come from load()
        // itself.
        bool loaded = true;
        const std::string output = SpecTest::outputOf([&] { loaded = table.load(); });
        EXPECT_EQ(loaded, c.loads) << c.what;
        EXPECT_EQ(output, c.output) << c.what;
    }
}
