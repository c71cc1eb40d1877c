#include "View/Widgets/ListViewPopup.h"

#include "View/Widgets/ListPopupModel.h"
#include "View/Widgets/ListRowDelegate.h"

#include <QItemSelectionModel>
#include <QListView>

ListViewPopup::ListViewPopup(QWidget* parent, bool backButton, ListRowDelegate* rowDelegate)
    : ListPopupDialog(parent, backButton), m_model(new ListPopupModel(this)), m_view(new QListView)
{
    rowDelegate->setParent(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(rowDelegate);
    m_view->setMouseTracking(true);
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_view, &QListView::clicked, this, &ListViewPopup::clickedListView);
    installPage(m_view);
}

void ListViewPopup::refreshList(const QString& title, bool online)
{
    setTitle(title);
    showOnlinePage(online);
    m_model->refreshAll();
    m_view->setEnabled(true);
}

void ListViewPopup::clickedListView()
{
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (selected.size() != 1 || !selected.first().isValid())
        return;
    const int row = selected.first().row();
    m_view->clearSelection();
    rowTouched(row);
}
