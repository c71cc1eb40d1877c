/*
 * Shows the recent documents as a grid of icons and translates between grid rows and file paths.
 * The recent-files model fills the item model, the view displays it, and paths are read back from
 * the items' Qt::UserRole data. Selections are handed out and restored as paths, so they survive a
 * reordering of the rows.
 */
#include "View/Documents/CRecentFilesView.h"

#include "View/Documents/CRecentFilesModel.h"
#include "View/Utility/Geometry/ScreenScaling.h"

#include <QStandardItemModel>

// m_itemModel is declared before m_model, so it exists when its pointer is passed on and is
// destroyed after the model that uses it.
CRecentFilesView::CRecentFilesView(QWidget* parent)
    : QListView(parent)
    , m_itemModel(std::make_unique<QStandardItemModel>())
    , m_model(std::make_unique<CRecentFilesModel>(m_itemModel.get()))
{
    setModel(m_itemModel.get());
    setViewMode(QListView::IconMode);
    const int icon = Common::scaledSize(120);
    setIconSize(QSize(icon, icon));
    setSpacing(Common::scaledSize(5));
    setWrapping(true);
    setDragEnabled(false);
    setAcceptDrops(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setMovement(QListView::Static);
}

CRecentFilesView::~CRecentFilesView()
{
    // Members are destroyed before the QListView base, so the view lets go of the item model while
    // it still exists.
    setModel(nullptr);
}

QString CRecentFilesView::pathOf(const QModelIndex& index) const
{
    return index.data(Qt::UserRole).toString();
}

QString CRecentFilesView::currentPath() const
{
    return pathOf(currentIndex());
}

QStringList CRecentFilesView::selectedPaths() const
{
    QStringList paths;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        paths << pathOf(index);
    return paths;
}

int CRecentFilesView::selectedCount() const
{
    return selectionModel()->selectedIndexes().size();
}

void CRecentFilesView::selectPaths(const QStringList& paths)
{
    bool first = true;
    for (int row = 0; row < m_itemModel->rowCount(); ++row) {
        const QModelIndex index = m_itemModel->index(row, 0);
        if (!paths.contains(pathOf(index)))
            continue;
        // The first match replaces the old selection and later ones add to it; with no match the
        // old selection stays.
        if (first)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            selectionModel()->select(index, QItemSelectionModel::Select);
        first = false;
    }
}
