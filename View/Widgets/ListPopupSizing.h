#pragma once

class QDialog;
class QListView;
class QModelIndex;

// Sizes a list pop-up to the rows of its list and opens the list on a row.
// The pop-up is as tall as what surrounds its list (title bar, frame) plus
// the list's rows, up to a limit beyond which the list scrolls; a list
// without rows keeps the room of one. The rows take the list's width, so the
// list never scrolls sideways (a horizontal scroll bar would take its height
// from the rows). The list is the pop-up's only growing part: the pop-up's
// layout gives it whatever height is left. GUI thread.
class ListPopupSizing
{
public:
    // `width` and `heightLimit` are the pop-up's; `emptyRowHeight` is the
    // room a list without rows keeps.
    ListPopupSizing(QDialog& dialog, QListView& list, int width, int heightLimit, int emptyRowHeight);

    // Fixes the pop-up's size to the rows the list has now. Call once the
    // pop-up's layout is installed, and again whenever the rows change.
    void fitToRows();

    // Scrolls the list so `row` (the first row when invalid) is its top
    // visible row, as far as the list scrolls. Call once the pop-up has its
    // final size, from its show event: a list scrolled before it is laid
    // out at its real height keeps a scroll position that height never had.
    void openAt(const QModelIndex& row);

private:
    // The rows' height, counted only until it passes `room`.
    int rowsHeight(int room) const;

    QDialog& m_dialog;
    QListView& m_list;
    const int m_width;
    const int m_heightLimit;
    const int m_emptyRowHeight;
};
