#include "View/Widgets/ListPopupSizing.h"

#include <QDialog>
#include <QLayout>
#include <QListView>

#include <algorithm>

ListPopupSizing::ListPopupSizing(QDialog& dialog, QListView& list, int width, int heightLimit, int emptyRowHeight)
    : m_dialog(dialog), m_list(list), m_width(width), m_heightLimit(heightLimit), m_emptyRowHeight(emptyRowHeight)
{
    m_list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ListPopupSizing::fitToRows()
{
    // The style sheets and fonts decide how tall the title bar and the
    // frame are.
    m_dialog.ensurePolished();
    // What surrounds the list: the layout's height with the list at its own
    // size hint, less that hint.
    const QLayout* layout = m_dialog.layout();
    const int around = layout ? layout->sizeHint().height() - m_list.sizeHint().height() : 0;
    const int frame = 2 * m_list.frameWidth();
    // The list never needs more than the room of one row: left to its
    // scroll bars' own minimum, a list of one or two short rows would make
    // the layout ask for more than the pop-up's height, and a pop-up kept
    // over its parent grows to what its layout asks, an empty row below
    // the last.
    m_list.setMinimumHeight(frame + m_emptyRowHeight);
    // A widget between the list and the pop-up (a stack of pages) keeps
    // the list's old minimum in its layout's cache until told.
    for (QWidget* holder = m_list.parentWidget(); holder && holder != &m_dialog; holder = holder->parentWidget())
        holder->updateGeometry();
    const int room = m_heightLimit - around - frame;
    m_dialog.setFixedSize(m_width, std::min(m_heightLimit, around + frame + rowsHeight(room)));
}

int ListPopupSizing::rowsHeight(int room) const
{
    const QAbstractItemModel* model = m_list.model();
    const int rows = model ? model->rowCount(m_list.rootIndex()) : 0;
    if (rows <= 0)
        return m_emptyRowHeight;
    // A folder may hold a hundred thousand rows: past the room, the list
    // scrolls whatever the rest add.
    int height = 0;
    for (int row = 0; row < rows && height <= room; ++row)
        height += std::max(m_list.sizeHintForRow(row), 0);
    return height;
}

void ListPopupSizing::openAt(const QModelIndex& row)
{
    if (row.isValid())
        m_list.scrollTo(row, QAbstractItemView::PositionAtTop);
    else
        m_list.scrollToTop();
}
