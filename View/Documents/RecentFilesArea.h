/*
 * Declares a widget that gets the way to open a document from outside, as a function taking a
 * parent widget and a path, so this header depends on no document code. Accessors hand out the
 * grid and the buttons, and slots receive selection changes and double clicks.
 */
#pragma once

#include <QItemSelection>
#include <QWidget>

#include <functional>

// Forward declarations suffice because the header uses both classes only through pointers.
class CRecentFilesView;
class QPushButton;

// The start page's recent-files panel: the icon grid under the buttons
// "Load", "Favorite" and "Remove from History". GUI thread.
class RecentFilesArea : public QWidget
{
    Q_OBJECT

public:
    using OpenFunction = std::function<void(QWidget* parent, const QString& path)>;

    explicit RecentFilesArea(OpenFunction open, QWidget* parent = nullptr);

    CRecentFilesView* view() const { return m_view; }
    void openFile(const QString& path);

    QPushButton* loadButton() const { return m_load; }
    QPushButton* favoriteButton() const { return m_favorite; }
    QPushButton* removeButton() const { return m_remove; }

public Q_SLOTS:
    void open();
    void fix();
    void remove();
    void updateSelected(const QItemSelection& selected, const QItemSelection& deselected);
    void itemDoubleClicked(const QModelIndex& index);

private:
    QPushButton* makeButton(const char* textId);
    void clearSelection();

    CRecentFilesView* m_view;
    OpenFunction m_open;
    QPushButton* m_load;
    QPushButton* m_favorite;
    QPushButton* m_remove;
};
