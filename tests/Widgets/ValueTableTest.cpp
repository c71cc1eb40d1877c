// The value table the widgets share: one table per content, and the first
// position of a value within a stretch of the table.

#include "View/Widgets/ValueTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueTable, WidgetsWithTheSameTableShareOne)
{
    const auto first = ValueTable::shared({-100, 0, 100}, {"-1", "0", "1"});
    const auto same = ValueTable::shared({-100, 0, 100}, {"-1", "0", "1"});
    const auto otherTexts = ValueTable::shared({-100, 0, 100}, {"-1.0", "0.0", "1.0"});
    const auto otherValues = ValueTable::shared({-100, 0, 101}, {"-1", "0", "1"});
    EXPECT_EQ(first, same);
    EXPECT_NE(first, otherTexts);
    EXPECT_NE(first, otherValues);
    EXPECT_EQ(otherTexts->texts(), (std::vector<std::string> {"-1.0", "0.0", "1.0"}));
}

TEST(ValueTable, FindsAValuesFirstPositionWithinAStretch)
{
    // Repeats and no order: 7 stands at 1, 3 and 5.
    const ValueTable table({4, 7, 2, 7, 9, 7}, {"a", "b", "c", "d", "e", "f"});
    struct Case
    {
        int value;
        std::size_t from;
        std::size_t to;
        int position;
    };
    const Case cases[] = {
        {7, 0, ValueTable::npos, 1}, {7, 2, ValueTable::npos, 3}, {7, 4, 5, 5}, {7, 2, 2, -1},
        {4, 0, 0, 0},                {4, 1, 5, -1},               {8, 0, 5, -1}, {9, 0, 99, 4},
        {7, 6, 9, -1},               {7, 3, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.indexOf(c.value, c.from, c.to), c.position) << c.value << " in " << c.from << ".." << c.to;
    EXPECT_EQ(table.textAt(4), "e");
    EXPECT_EQ(table.textAt(6), "");
    EXPECT_EQ(table.textAt(-1), "");
}

} // namespace
