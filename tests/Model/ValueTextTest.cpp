/*
 * Tests the conversion between decimal text and 32-bit signed integers in both directions.
 * Accepted texts are compared with the value they should give, refused ones must raise BadCast,
 * and the smallest value has to survive being written and read back.
 */
#include "Model/BadCast.h"
#include "Model/ValueText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(ValueText, AcceptsWholeDecimalTextsWithOneOptionalSign)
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
        EXPECT_EQ(ValueText::toInt32(c.text), c.value) << c.text;
}

TEST(ValueText, RejectsEverythingElseAsBadCast)
{
    // 2147483648 and -2147483649 lie one step outside the 32-bit range, and the last text is made
    // of full-width digits, which are not ASCII.
    for (const char* text : {"", "+", "-", "12 ", " 12", "0x1A", "1.5", "+-1", "--1", "1e3", "2147483648",
                             "-2147483649", "99999999999999999999999", "１２"}) {
        try {
            ValueText::toInt32(text);
            ADD_FAILURE() << '"' << text << "\" was accepted";
        } catch (const BadCast& error) {
            EXPECT_STREQ(error.what(), "bad cast");
        }
    }
}

TEST(ValueText, WritesPlainDecimals)
{
    EXPECT_EQ(ValueText::fromInt32(-150), "-150");
    EXPECT_EQ(ValueText::toInt32(ValueText::fromInt32(std::numeric_limits<std::int32_t>::min())),
              std::numeric_limits<std::int32_t>::min());
}

} // namespace
