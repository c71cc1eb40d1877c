#pragma once

#include <QAbstractItemModel>
#include <QDialog>
#include <QListView>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace WidgetTest {

// What an open list pop-up shows, as the operator sees it.
struct ListShown
{
    // The row at the top of the list's visible area (-1: none).
    int topRow = -1;
    // The height of every row of the list together.
    int rowsHeight = 0;
    // The list's visible area.
    int visibleHeight = 0;
    // The bottom edge of the last row, in the visible area's pixels.
    int lastRowBottom = -1;
    bool scrollBarShown = false;
    // The list can be scrolled at all (by wheel or drag, shown bar or not).
    bool scrollable = false;
    int popupHeight = 0;
};

inline ListShown listShown(const QDialog& popup, const QListView& list)
{
    ListShown shown;
    const QAbstractItemModel& model = *list.model();
    const int rows = model.rowCount();
    shown.topRow = list.indexAt(QPoint(1, 0)).row();
    shown.visibleHeight = list.viewport()->height();
    for (int row = 0; row < rows; ++row)
        shown.rowsHeight += list.sizeHintForRow(row);
    if (rows > 0)
        shown.lastRowBottom = list.visualRect(model.index(rows - 1, 0)).bottom();
    shown.scrollBarShown = list.verticalScrollBar()->isVisible();
    shown.scrollable = list.verticalScrollBar()->maximum() > list.verticalScrollBar()->minimum();
    shown.popupHeight = popup.height();
    return shown;
}

// An open list pop-up whose rows all fit: its list is exactly as tall as
// the rows, which show from the first, the last whole with no room below
// it, and nothing to scroll; the pop-up stays below `limit`.
inline void expectAllRowsShown(const ListShown& shown, int limit)
{
    EXPECT_EQ(shown.topRow, 0) << "the first row is the top visible row";
    EXPECT_EQ(shown.visibleHeight, shown.rowsHeight) << "the list is as tall as its rows";
    EXPECT_EQ(shown.lastRowBottom, shown.visibleHeight - 1) << "the last row is whole, no empty row below it";
    EXPECT_FALSE(shown.scrollBarShown);
    EXPECT_FALSE(shown.scrollable);
    EXPECT_LT(shown.popupHeight, limit);
}

// An open list pop-up with more rows than fit: it is `limit` tall, shows a
// scroll bar, and `top` is its top visible row.
inline void expectScrollingRows(const ListShown& shown, int limit, int top)
{
    EXPECT_EQ(shown.topRow, top) << "the top visible row";
    EXPECT_EQ(shown.popupHeight, limit) << "as tall as it may be";
    EXPECT_GT(shown.rowsHeight, shown.visibleHeight);
    EXPECT_TRUE(shown.scrollBarShown);
}

} // namespace WidgetTest
