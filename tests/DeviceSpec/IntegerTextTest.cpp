/*
 * Runs one table of texts through three integer readers that differ in what they accept around the
 * digits, then checks how a 64-bit sum is brought back to 32 bits.
 */
#include "DeviceSpec/IntegerText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using Device::IntegerText;

namespace {

struct IntegerCase
{
    std::string text;
    std::optional<std::int32_t> asSigned;      // parseSigned
    std::optional<std::int32_t> asMinusSigned; // parseMinusSigned
    std::optional<std::int32_t> asMember;      // parseMember
};

const std::optional<std::int32_t> none;

} // namespace

TEST(IntegerTextTest, ReadsDecimalIntegersThatFit32Bits)
{
    // Two things separate the columns: parseMinusSigned refuses a leading plus, and parseMember
    // alone accepts blanks around the number, so " 5" gives none, none, 5. Blanks without digits
    // still give no value.
    const IntegerCase cases[] = {
        {"0", 0, 0, 0},
        {"-5", -5, -5, -5},
        {"+5", 5, none, 5},
        {"007", 7, 7, 7},
        {"2147483647", 2147483647, 2147483647, 2147483647},
        {"-2147483648", INT32_MIN, INT32_MIN, INT32_MIN},
        {"2147483648", none, none, none},
        {"-2147483649", none, none, none},
        {"99999999999999999999", none, none, none},
        {" 5", none, none, 5},
        {"5 \t", none, none, 5},
        {"5.0", none, none, none},
        {"5x", none, none, none},
        {"0x10", none, none, none},
        {"", none, none, none},
        {"  ", none, none, none},
        {"-", none, none, none},
        {"+", none, none, none},
        {"+-5", none, none, none},
        {"--5", none, none, none},
        {"- 5", none, none, none},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(IntegerText::parseSigned(c.text), c.asSigned) << '"' << c.text << '"';
        EXPECT_EQ(IntegerText::parseMinusSigned(c.text), c.asMinusSigned) << '"' << c.text << '"';
        EXPECT_EQ(IntegerText::parseMember(c.text), c.asMember) << '"' << c.text << '"';
    }
}

TEST(IntegerTextTest, SumsOutside32BitsHaveNoValue)
{
    EXPECT_EQ(IntegerText::fitOrNone(INT32_MAX), INT32_MAX);
    EXPECT_EQ(IntegerText::fitOrNone(INT32_MIN), INT32_MIN);
    // Widening comes before the addition, since INT32_MAX + 1 in 32 bits would overflow. The
    // answer for a sum that does not fit is -1, which a caller cannot tell from a real sum of -1.
    EXPECT_EQ(IntegerText::fitOrNone(std::int64_t{INT32_MAX} + 1), -1);
    EXPECT_EQ(IntegerText::fitOrNone(std::int64_t{INT32_MIN} - 1), -1);
}
