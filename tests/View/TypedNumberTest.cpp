// Numbers typed by an operator: only a plain decimal number counts, and too
// many digits never wrap or turn into another number.
#include "View/Utility/Text/TypedNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

const double infinity = std::numeric_limits<double>::infinity();

// The accepted form is an optional minus and digits with at most one point, with at least one
// digit on either side of it. Size is no reason to refuse: 320 nines exceed the largest double and
// give infinity, and a 1 after 400 zeros gives 0. "1e999" is refused for its exponent, not for its
// size.
TEST(TypedNumber, OnlyAPlainDecimalNumberIsANumber)
{
    struct Row
    {
        std::string text;
        std::optional<double> value;
    };
    const Row rows[] = {
        {"12", 12.0},
        {"-0.5", -0.5},
        {"3.", 3.0},
        {".25", 0.25},
        {"-.25", -0.25},
        {"007", 7.0},
        {std::string(320, '9'), infinity},
        {"-" + std::string(320, '9'), -infinity},
        {"0." + std::string(400, '0') + "1", 0.0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"0x1p3", std::nullopt},
        {"12abc", std::nullopt},
        {"12 ", std::nullopt},
        {" 12", std::nullopt},
        {"+12", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1,5", std::nullopt},
        {"1-", std::nullopt},
    };
    for (const Row& row : rows) {
        // Only the first 40 characters are shown, as the longest row has more than 400.
        SCOPED_TRACE("'" + row.text.substr(0, 40) + "'");
        EXPECT_EQ(TypedNumber::isPlainDecimal(row.text), row.value.has_value());
        EXPECT_EQ(TypedNumber::decimal(row.text), row.value);
    }
}

// The length counts the characters of the longest plain number at the start: "1.2.3" gives 3,
// stopping at the second point. A lone sign or point gives 0, since no digit belongs to it.
TEST(TypedNumber, TheLeadingNumberEndsWhereThePlainFormDoes)
{
    struct Row
    {
        const char* text;
        std::size_t length;
    };
    for (const Row& row : {Row {"1.5kHz", 3}, Row {"-10dB", 3}, Row {"20k", 2}, Row {"1e3", 1}, Row {"0x10", 1},
                           Row {"inf", 0}, Row {"-", 0}, Row {".", 0}, Row {"", 0}, Row {" 1", 0}, Row {"+1", 0},
                           Row {"1.2.3", 3}}) {
        EXPECT_EQ(TypedNumber::leadingLength(row.text), row.length) << row.text;
    }
}

TEST(TypedNumber, WholeNumbersOnlyWithinTheirRange)
{
    struct Row
    {
        std::string text;
        std::optional<long long> value;
    };
    // 4294967377 is 2^32 + 81, so a conversion that wrapped to 32 bits would yield 81, which lies
    // within the range. Forty nines overflow long long as well. Both ends of the range are
    // allowed.
    const Row rows[] = {
        {"1", 1},
        {"65535", 65535},
        {"00080", 80},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"4294967377", std::nullopt},
        {std::string(40, '9'), std::nullopt},
        {"-1", std::nullopt},
        {"80.0", std::nullopt},
        {"8e1", std::nullopt},
        {"0x50", std::nullopt},
        {" 80", std::nullopt},
        {"+80", std::nullopt},
        {"80 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("'" + row.text + "'");
        EXPECT_EQ(TypedNumber::integer(row.text, 1, 65535), row.value);
    }
    // A minus sign is accepted when the range reaches below zero, so "-1" above fails only by its
    // value.
    EXPECT_EQ(TypedNumber::integer("-40", -100, 100), -40);
}

} // namespace
