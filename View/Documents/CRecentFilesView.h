#pragma once

#include <QListView>
#include <QStringList>

#include <memory>

class CRecentFilesModel;
class QStandardItemModel;

// The icon grid of the recent files; owns its item model and the recent-
// files model that fills it. GUI thread.
class CRecentFilesView : public QListView
{
    Q_OBJECT

public:
    explicit CRecentFilesView(QWidget* parent = nullptr);
    ~CRecentFilesView() override;

    CRecentFilesModel& recentFiles() const { return *m_model; }

    QString pathOf(const QModelIndex& index) const;
    QString currentPath() const;
    QStringList selectedPaths() const;
    // Selects the items of the paths again; the first found becomes current.
    void selectPaths(const QStringList& paths);
    int selectedCount() const;

private:
    std::unique_ptr<QStandardItemModel> m_itemModel;
    std::unique_ptr<CRecentFilesModel> m_model;
};
