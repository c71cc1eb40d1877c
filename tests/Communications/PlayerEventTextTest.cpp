/*
 * Checks how player event text is taken apart: a text is split at a separator, one item is split
 * into key and value, and a number is read from the front of a text. The cases call the helpers on
 * PlayerEventText without an object, so no state passes between them and the rows of a table can
 * stand in any order. Text that does not fit gives an empty optional instead of a made-up value.
 */
#include "Controller/Communications/DAZ/PlayerEventText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using TRLN_Communications::PlayerEventText;

TEST(PlayerEventText, AKeyEndsAtTheFirstEquals)
{
    const struct
    {
        const char* item;
        const char* key;   // null: not a key=value item
        const char* value;
    } cases[] = {
        {"filename3=a=b.wav", "filename3", "a=b.wav"},
        {"dirname=Live=2023", "dirname", "Live=2023"},
        {"status=", "status", ""},
        {"a==", "a", "="},
        {"=stop", nullptr, nullptr},
        {"stop", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto pair = PlayerEventText::keyValue(c.item);
        if (!c.key) {
            EXPECT_FALSE(pair) << c.item;
            continue;
        }
        ASSERT_TRUE(pair) << c.item;
        EXPECT_EQ(pair->first, c.key);
        EXPECT_EQ(pair->second, c.value);
    }
    EXPECT_EQ(PlayerEventText::valueOf("playmode=repeat one", "playmode"), std::optional<std::string_view>("repeat one"));
    // The whole key must match: playmode is only the beginning of playmodes, so the item gives no
    // value.
    EXPECT_EQ(PlayerEventText::valueOf("playmodes=one", "playmode"), std::nullopt);
}

TEST(PlayerEventText, ItemsDropEmptyPiecesAndPiecesKeepThem)
{
    EXPECT_EQ(PlayerEventText::items("|a=1||b=2|"), (std::vector<std::string_view>{"a=1", "b=2"}));
    EXPECT_TRUE(PlayerEventText::items("|||").empty());
    // Fields keep their places here: 0//4 gives three pieces with an empty one in the middle.
    EXPECT_EQ(PlayerEventText::pieces("0//4", '/'), (std::vector<std::string_view>{"0", "", "4"}));
    EXPECT_EQ(PlayerEventText::pieces("", '/'), (std::vector<std::string_view>{""}));
}

TEST(PlayerEventText, NumbersAreTheDigitsTheTextBeginsWith)
{
    const struct
    {
        const char* text;
        // The lowest value is written -2147483647 - 1 because the literal 2147483648 does not fit
        // a 32-bit int before the minus is applied.
        std::optional<std::int32_t> number;
    } cases[] = {
        {"12", 12},          {"12x", 12},         {" 7", 7},           {"+5", 5},
        {"-3", -3},          {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt}, {"99999999999", std::nullopt}, {"", std::nullopt},
        {"x1", std::nullopt}, {"-", std::nullopt}, {"+-1", std::nullopt}, {"  ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerEventText::leadingInteger(c.text), c.number) << "'" << c.text << "'";
    EXPECT_TRUE(PlayerEventText::isDigits("0123"));
    EXPECT_FALSE(PlayerEventText::isDigits(""));
    EXPECT_FALSE(PlayerEventText::isDigits("1 2"));
    EXPECT_FALSE(PlayerEventText::isDigits("-1"));
}

} // namespace
