/*
 * Stacks the title bar, menu bar, tool bar and recent files without gaps, and passes title-bar
 * calls on to the title bar. A path picked in the recent files goes straight to the
 * DocumentsManager.
 */
#include "View/Shell/InitialArea.h"

#include "View/Documents/CRecentFilesView.h"
#include "View/Documents/DocumentsManager.h"
#include "View/Documents/RecentFilesArea.h"
#include "View/MenuBar.h"
#include "View/Shell/TitleBar.h"
#include "View/ToolBarArea.h"

#include <QVBoxLayout>

InitialArea::InitialArea(Actions& actions)
    : m_titleBar(new TitleBar(TitleBar::StartPage))
    , m_recentFiles(new RecentFilesArea([](QWidget* parent, const QString& path) {
        DocumentsManager::instance().openControllerFile(parent, path);
    }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding a widget to this page's layout makes the page its parent, so the page deletes the
    // title bar and the recent files, held here as plain pointers.
    layout->addWidget(m_titleBar);
    layout->addWidget(new MenuBar(actions, 1));
    layout->addWidget(new ToolBarArea(actions, false));
    layout->addWidget(m_recentFiles);
}

bool InitialArea::isTitleBarDragArea(int globalX, int globalY) const
{
    return m_titleBar->isDragArea(globalX, globalY);
}

void InitialArea::setMaximizedState(bool maximized)
{
    m_titleBar->setMaximizedState(maximized);
}

int InitialArea::titleBarHeight() const
{
    return m_titleBar->height();
}

CRecentFilesModel& InitialArea::recentFilesModel() const
{
    return m_recentFiles->view()->recentFiles();
}
