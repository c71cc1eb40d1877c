#pragma once

#include <QWidget>

class Actions;
class CRecentFilesModel;
class RecentFilesArea;
class TitleBar;

// The start page shown while no file is open: title bar, menu bar, tool bar
// and the recent files. GUI thread.
class InitialArea : public QWidget
{
    Q_OBJECT

public:
    explicit InitialArea(Actions& actions);

    bool isTitleBarDragArea(int globalX, int globalY) const;
    void setMaximizedState(bool maximized);
    int titleBarHeight() const;
    CRecentFilesModel& recentFilesModel() const;
    RecentFilesArea* recentFilesArea() const { return m_recentFiles; }
    TitleBar* titleBar() const { return m_titleBar; }

private:
    TitleBar* m_titleBar;
    RecentFilesArea* m_recentFiles;
};
