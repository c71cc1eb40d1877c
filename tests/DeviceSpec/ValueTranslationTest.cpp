/*
 * Checks how a typed value text is turned into one of a table's display texts, and the list
 * functions that convert between raw values, positions and texts. The translation tests turn each
 * row of one case list into a value file, load it, and ask both for the translated text and for
 * the position, which must agree. The ValueLists tests need no file and call the functions
 * directly on short lists, mostly at their edges.
 */
#include "DeviceSpec/CParamValueTable.h"
#include "DeviceSpec/ValueLists.h"

#include "tests/DeviceSpec/SpecTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Device::CParamValueTable;
using Device::IntegerList;
using Device::TextList;
using Device::ValueLists;

namespace {

struct Translation
{
    // What the user would enter: a number with or without prefix and unit, or a label from the
    // list.
    std::string value;
    std::string text; // the translated display text, unit appended
};

struct TranslationTable
{
    const char* what;
    // Only "Input" makes a table translate typed values. With "List", even a text that stands in
    // the table gives no match.
    std::string means;
    std::string unit;
    std::string siPrefix;
    std::vector<std::string> texts;
    std::vector<Translation> translations;
};

// Texts are quoted but not escaped, so a quote or backslash in one would break the JSON. An empty
// list text marks the first item, which works because even an empty item adds its two quotes.
std::string jsonList(const std::vector<std::string>& texts)
{
    std::string list;
    for (const std::string& text : texts)
        list += (list.empty() ? "\"" : ", \"") + text + "\"";
    return "[" + list + "]";
}

// Raw values equal positions, so four texts get "[0, 1, 2, 3]".
std::string contactList(std::size_t count)
{
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += (i == 0 ? "" : ", ") + std::to_string(i);
    return "[" + list + "]";
}

std::string valueFile(const TranslationTable& table)
{
    // The raw list takes its length from the texts, so both lists of the entry are equally long.
    return R"({"device": {"table": [{"name": "E", "format": {"type": "table"}, "means": ")" + table.means +
           R"(", "unit": ")" + table.unit + R"(", "si_prefix": ")" + table.siPrefix +
           R"(", "viewpos_contact": )" + contactList(table.texts.size()) + R"(, "viewpos_physical": )" +
           jsonList(table.texts) + R"(, "scale_a": [{"step": 0, "text": "a"}]}]}})";
}

// Numbers pick the nearest entry, and a tie goes to the larger one in either direction: 5 lies
// halfway between 0.0 and 10.0 and gives 10.0, and -5 in the descending table gives 0.0. A label
// at an end takes the values beyond that end, so -20 gives "Off" and 20 gives "Max"; without a
// label the last number is used. Labels match only in their exact case. With the default prefix
// "m", a bare "1" means 1m, while "0.002s" names its unit and so means 2m.
const TranslationTable kTables[] = {
    {"ascending with a leading label", "Input", "dB", "", {"Off", "-10.0", "0.0", "10.0"},
     {{"0dB", "0.0dB"}, {"-10", "-10.0dB"}, {"10", "10.0dB"}, {"5", "10.0dB"}, {"4.9", "0.0dB"},
      {"-20", "OffdB"}, {"0.4k", "10.0dB"}, {"-inf", "OffdB"}, {"inf", "10.0dB"}, {"Off", "OffdB"},
      {"OffDB", "OffdB"}, {"OFFdB", ""}, {"Mute", ""}, {"", ""}, {"dB", "10.0dB"}, {"db", "10.0dB"}, {"nan", ""}}},
    {"descending with a trailing label", "Input", "dB", "", {"10.0", "0.0", "-10.0", "Off"},
     {{"10", "10.0dB"}, {"0", "0.0dB"}, {"-10", "-10.0dB"}, {"-4", "0.0dB"}, {"-5", "0.0dB"},
      {"-6", "-10.0dB"}, {"-20", "OffdB"}, {"20", "10.0dB"}, {"Off", "OffdB"}, {"offdb", ""}}},
    {"descending with a leading label", "Input", "dB", "", {"Max", "10.0", "0.0", "-10.0"},
     {{"10", "10.0dB"}, {"0", "0.0dB"}, {"-10", "-10.0dB"}, {"20", "MaxdB"}, {"-20", "-10.0dB"},
      {"Max", "MaxdB"}, {"MaxdB", "MaxdB"}}},
    {"descending without labels", "Input", "dB", "", {"10.0", "0.0", "-10.0"},
     {{"10", "10.0dB"}, {"-10", "-10.0dB"}, {"-3", "0.0dB"}, {"-30", "-10.0dB"}, {"30", "10.0dB"}}},
    {"both ends infinite", "Input", "dB", "", {"-inf", "-6.0", "0.0", "+inf"},
     {{"-6", "-6.0dB"}, {"-100", "-infdB"}, {"100", "+infdB"}, {"-inf", "-infdB"}, {"+inf", "+infdB"}}},
    {"default prefix", "Input", "s", "m", {"0.5m", "1.00m", "2.00m"},
     {{"1", "1.00ms"}, {"1ms", "1.00ms"}, {"0.002s", "2.00ms"}, {"0.002", "0.5ms"}, {"500u", "2.00ms"}}},
    {"not an input table", "List", "dB", "", {"Off", "0.0", "10.0"}, {{"0", ""}, {"Off", ""}}},
};

class ValueTranslationTest : public ::testing::Test
{
protected:
    std::unique_ptr<CParamValueTable> load(const TranslationTable& table)
    {
        return m_folder.load<CParamValueTable>("t.value", valueFile(table));
    }

    SpecTest::SpecFolder m_folder;
};

} // namespace

TEST_F(ValueTranslationTest, ValueTextsTranslateToTheNearestDisplayText)
{
    for (const TranslationTable& table : kTables) {
        const auto loaded = load(table);
        for (const Translation& t : table.translations)
            EXPECT_EQ(loaded->translateValue("E", t.value), t.text) << table.what << ": \"" << t.value << '"';
    }
}

TEST_F(ValueTranslationTest, PositionsPointAtTheSelectedText)
{
    for (const TranslationTable& table : kTables) {
        const auto loaded = load(table);
        for (const Translation& t : table.translations) {
            // A position counts from 0 in the display texts, and a negative one means that nothing
            // was selected.
            const int position = loaded->getInputIndex("E", t.value);
            // The unit is added here because the expected texts carry it. at() throws on a
            // position past the list, where indexing would read beyond it.
            const std::string selected =
                position < 0 ? std::string() : table.texts.at(static_cast<std::size_t>(position)) + table.unit;
            // For other tables the selected text would be empty for any negative position, so this
            // branch asks for exactly -1.
            if (table.means == "Input")
                EXPECT_EQ(selected, t.text) << table.what << ": \"" << t.value << '"';
            else
                EXPECT_EQ(position, -1) << table.what << ": \"" << t.value << '"';
        }
    }
}

TEST_F(ValueTranslationTest, InfiniteValueInsideTheListIsReportedAndDisablesNumbers)
{
    // Infinity is accepted at the ends of a list, as one of the tables above shows, but here it
    // stands between two numbers.
    const TranslationTable table{"infinite inside", "Input", "dB", "", {"0.0", "inf", "10.0"}, {}};
    std::unique_ptr<CParamValueTable> loaded;
    // The message is printed while loading, so the load has to run inside the capture. The table
    // is still returned; only number lookups stop matching, even for 0 and 10, which are in the
    // list.
    const std::string output = SpecTest::outputOf([&] { loaded = load(table); });
    EXPECT_EQ(output, "Failure translate numerical !!\n");
    EXPECT_EQ(loaded->translateValue("E", "0"), "");
    EXPECT_EQ(loaded->translateValue("E", "10"), "");
}

TEST(ValueListsTest, RawValuesAndDisplayTexts)
{
    // An attenuator written from high to low, with a trailing label.
    const IntegerList contacts{0, 1, 2, 3, 4, 5};
    const TextList texts{"0.0", "-6.0", "-12.0", "-18.0", "-24.0", "Mute"};
    // 6 and -1 are not among the raw values. They give no text and are not moved to the nearest
    // entry.
    const struct
    {
        std::int32_t raw;
        std::optional<std::string> text;
    } rawToText[] = {{0, "0.0"}, {2, "-12.0"}, {5, "Mute"}, {6, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : rawToText)
        EXPECT_EQ(ValueLists::physicalForContact(contacts, texts, c.raw), c.text) << c.raw;

    // Texts are compared as written, not as numbers: "-12" does not find "-12.0", and "mute" does
    // not find "Mute".
    const struct
    {
        std::string text;
        std::optional<std::int32_t> raw;
    } textToRaw[] = {{"0.0", 0}, {"-12.0", 2}, {"Mute", 5}, {"-12", std::nullopt}, {"mute", std::nullopt}};
    for (const auto& c : textToRaw)
        EXPECT_EQ(ValueLists::contactForPhysical(contacts, texts, c.text), c.raw) << c.text;
}

TEST(ValueListsTest, ListsOfDifferentLengthsAnswerNothingPastTheShorter)
{
    // 5 stands at positions 0 and 2, and a search must return the first. 9 stands at position 3,
    // where the shorter text list has nothing.
    const IntegerList contacts{5, 7, 5, 9};
    const TextList texts{"a", "b", "c"};
    EXPECT_EQ(ValueLists::indexOfContact(contacts, 5), 0);
    EXPECT_EQ(ValueLists::indexOfContact(contacts, 8), -1);
    EXPECT_EQ(ValueLists::physicalForContact(contacts, texts, 9), std::nullopt);
    EXPECT_EQ(ValueLists::contactForPhysical(IntegerList{1}, texts, "b"), std::nullopt);
    EXPECT_EQ(ValueLists::contactAt(IntegerList{0, 1}, 0), 0);
    EXPECT_EQ(ValueLists::contactAt(IntegerList{0, 1}, 2), std::nullopt);
    // The cast turns -1, the answer for "not found", into the largest possible index. A bound
    // check that added one to it would wrap to 0 and let it through.
    EXPECT_EQ(ValueLists::contactAt(IntegerList{0, 1}, static_cast<std::size_t>(-1)), std::nullopt);
    EXPECT_EQ(ValueLists::physicalAt(texts, 3), std::nullopt);
}

TEST(ValueListsTest, RatioSelectsATextTruncatingTowardZero)
{
    // The position is ratio * (size - 1), cut to a whole number. With five texts 0.99 gives 3.96
    // and so "p3"; with four, 0.5 gives 1.5 and so "q1".
    const TextList five{"p0", "p1", "p2", "p3", "p4"};
    const TextList four{"q0", "q1", "q2", "q3"};
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        const TextList* texts;
        // Values outside 0 to 1 select the first or last text, and NaN the first. Converting 1e30
        // or NaN straight to an integer is undefined in C++, so the limits must apply before the
        // conversion.
        float ratio;
        std::string text;
    } cases[] = {
        {&five, 0.0f, "p0"},  {&five, 0.5f, "p2"},       {&five, 0.99f, "p3"},  {&five, 1.0f, "p4"},
        {&five, 1.5f, "p4"},  {&five, -0.2f, "p0"},      {&five, 1e30f, "p4"},  {&five, -infinity, "p0"},
        {&five, infinity, "p4"}, {&five, std::numeric_limits<float>::quiet_NaN(), "p0"},
        {&four, 0.5f, "q1"},  {&four, 0.7f, "q2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueLists::physicalAtRatio(*c.texts, c.ratio), c.text) << c.ratio;
    EXPECT_EQ(ValueLists::physicalAtRatio(TextList{}, 0.5f), "");
}

TEST(ValueListsTest, UnitIsCutAtItsFirstOccurrence)
{
    // Only the unit and what follows it go; a space before it stays. In "dB5dB" the first match is
    // at the start, so nothing is left. An empty unit needs its own care, since searching for an
    // empty text matches at position 0 and would cut everything.
    const struct
    {
        std::string text;
        std::string unit;
        std::string expected;
    } cases[] = {
        {"-10.0dB", "dB", "-10.0"}, {"-10.0 dB", "dB", "-10.0 "}, {"-10.0", "dB", "-10.0"},
        {"dB5dB", "dB", ""},        {"5dB", "", "5dB"},           {"5DB", "dB", "5DB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueLists::cutAtUnit(c.text, c.unit), c.expected) << c.text;
}
