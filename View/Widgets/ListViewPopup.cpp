/*
 * Joins a list view, its function-driven model and a row delegate into a pop-up that fits its
 * height to its rows. A refresh runs through title, page, rows and size in that order, and a click
 * ends in rowTouched.
 */
#include "View/Widgets/ListViewPopup.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/ListPopupModel.h"
#include "View/Widgets/ListRowDelegate.h"

#include <QItemSelectionModel>
#include <QListView>

ListViewPopup::ListViewPopup(QWidget* parent, bool backButton, ListRowDelegate* rowDelegate,
                             const QString& emptyText)
    : ListPopupDialog(parent, backButton)
    , m_model(new ListPopupModel(this))
    , m_view(new QListView)
    , m_sizing(*this, *m_view, Common::scaledSize(426), Common::scaledSize(625), rowDelegate->rowHeight())
{
    // The delegate is used in the initialiser list already, so it must not be null; from here on
    // the pop-up owns it.
    rowDelegate->setParent(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(rowDelegate);
    m_view->setMouseTracking(true);
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_view, &QListView::clicked, this, &ListViewPopup::clickedListView);
    // The page goes in before the first fit, because fitToRows measures the dialog's layout around
    // the list.
    installPage(m_view, emptyText);
    m_sizing.fitToRows();
}

void ListViewPopup::refreshList(const QString& title, bool online, bool empty)
{
    setTitle(title);
    showOnlinePage(online, empty);
    // The model has to announce its rows before fitToRows measures them.
    m_model->refreshAll();
    m_view->setEnabled(true);
    // The rows may have come or gone: the pop-up takes their height, and
    // one that grew or shrank while it shows stays where it opened.
    m_sizing.fitToRows();
    if (isVisible())
        placeCentred();
}

void ListViewPopup::showEvent(QShowEvent* event)
{
    ListPopupDialog::showEvent(event);
    // Now that the list has its height.
    m_sizing.openAt(QModelIndex());
}

void ListViewPopup::clickedListView()
{
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (selected.size() != 1 || !selected.first().isValid())
        return;
    const int row = selected.first().row();
    // Cleared before the row is handed on, so no selection is left while rowTouched runs; the row
    // number was copied first.
    m_view->clearSelection();
    rowTouched(row);
}
