/*
 * Tests the conversions between XML text and numbers, id lists and fixed-size value lists. Single
 * numbers are strict and raise BadCast on bad text, while lists accept empty or malformed items.
 * The two list readers also treat their target differently: id lists append to it, value lists
 * overwrite it slot by slot.
 */
#include "Model/BadCast.h"
#include "Model/XmlValues.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Takes the parser as a callable so that the signed and unsigned tests share it. An exception of
// another type is not caught here and fails the calling test.
template <typename Parse>
void expectBadCast(Parse parse, const char* text)
{
    try {
        parse(text);
        ADD_FAILURE() << '"' << text << "\" was accepted";
    } catch (const BadCast& error) {
        EXPECT_STREQ(error.what(), "bad cast");
    }
}

TEST(XmlValues, SignedIntegersAreWholeDecimalTexts)
{
    const struct
    {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"12", 12},
        {"+12", 12},
        {"-0", 0},
        {"-45", -45},
        {"007", 7},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseIntOrThrow(c.text), c.value) << c.text;

    for (const char* text : {"", "+", "-", "12 ", " 12", "0x1A", "1.5", "+-1", "--1", "1e3", "2147483648",
                             "-2147483649", "99999999999999999999999"})
        expectBadCast(parseIntOrThrow, text);
    EXPECT_EQ(intToString(-150), "-150");
}

TEST(XmlValues, UnsignedIntegersWrapNegativesAndRejectOverflow)
{
    EXPECT_EQ(parseUIntOrThrow("3232235530"), 3232235530u) << "a device at 192.168.0.10";
    EXPECT_EQ(parseUIntOrThrow("4294967295"), 4294967295u);
    // A negative number wraps modulo 2^32, so -1 becomes 4294967296 - 1. A lone minus sign has no
    // digits and is still refused below.
    EXPECT_EQ(parseUIntOrThrow("-1"), 4294967295u);
    EXPECT_EQ(parseUIntOrThrow("+7"), 7u);
    for (const char* text : {"", "4294967296", " 1", "1 ", "0x10", "-"})
        expectBadCast(parseUIntOrThrow, text);
    EXPECT_EQ(uintToString(3232235530u), "3232235530");
}

TEST(XmlValues, IdListsAreLenient)
{
    const struct
    {
        const char* text;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {"", {}},
        {"3,1,2", {3, 1, 2}},
        {"1,,2", {1, 0, 2}},
        {"1,2,", {1, 2, 0}},
        {" 7", {7}},
        {"7a", {7}},
        {"-3,x", {-3, 0}},
    };
    // An empty or non-numeric item counts as 0 and keeps its position, as in "1,,2", which gives
    // 1, 0, 2. Digits before other characters are used, so "7a" gives 7.
    for (const auto& c : cases) {
        std::vector<std::int32_t> ids;
        appendIdList(c.text, ids);
        EXPECT_EQ(ids, c.ids) << '"' << c.text << '"';
    }
    std::vector<std::int32_t> ids{1, 2};
    appendIdList("3", ids);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3})) << "a second list appends";
    EXPECT_EQ(joinIdList({3, -1, 2}), "3,-1,2");
    EXPECT_EQ(joinIdList({}), "");
}

TEST(XmlValues, ValueListsKeepEverySlotInPlace)
{
    std::array<std::string, 16> values;
    values[2] = "3";
    const std::string text = joinArrayAsList(values);
    // Sixteen slots need 15 separators: two before the value in slot 2 and 13 after it.
    EXPECT_EQ(text, ",,3" + std::string(13, ','));

    std::array<std::string, 16> read;
    // The old contents prove that empty items overwrite too; a slot that was skipped would still
    // hold "old".
    read.fill("old");
    splitListIntoArray(text, read);
    EXPECT_EQ(read, values);

    // The same array goes through the three calls, so each expectation builds on the result of the
    // call before it.
    std::array<std::string, 3> shortList{"a", "b", "c"};
    splitListIntoArray("x,y,z,extra", shortList);
    EXPECT_EQ(shortList, (std::array<std::string, 3>{"x", "y", "z"})) << "items beyond N are dropped";
    splitListIntoArray("1", shortList);
    EXPECT_EQ(shortList, (std::array<std::string, 3>{"1", "y", "z"})) << "slots beyond the items keep their value";
    splitListIntoArray("", shortList);
    EXPECT_EQ(shortList, (std::array<std::string, 3>{"1", "y", "z"})) << "an empty text changes nothing";
}

} // namespace
