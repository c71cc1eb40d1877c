/*
 * Holds what the central widgets have in common and leaves the reactions to derived classes: what
 * happens to the handles, the title and the drag area is pure virtual here, and the controller's
 * reports arrive through IGlobalObserver.
 */
#pragma once

#include "Controller/IGlobalObserver.h"

#include <QWidget>

#include <memory>
#include <vector>

class Actions;
class InitialArea;
class QStackedWidget;
class ResizeHandle;

// The main window's central widget: a stack of pages (the start page first)
// inside a ring of resize handles. GUI thread.
class CentralWidgetBase : public QWidget, public IGlobalObserver
{
    Q_OBJECT

public:
    explicit CentralWidgetBase(QWidget* parent);
    ~CentralWidgetBase() override;

    virtual bool isTitleBarDragArea(int globalX, int globalY) = 0;
    virtual void showResizeHandles() = 0;
    virtual void hideResizeHandles() = 0;
    virtual void setMaximizedState(bool maximized) = 0;
    virtual void setProjectFromSharedMemory(bool fromSharedMemory) = 0;
    virtual void aboutToClose() = 0;
    virtual void updateTitle() = 0;

    QStackedWidget* pageStack() const { return m_pages; }
    InitialArea* startPage() const { return m_startPage; }
    Actions& actions() const { return *m_actions; }
    const std::vector<ResizeHandle*>& resizeHandles() const { return m_handles; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void storeRecentFiles();

    // The actions are owned here. The start page, the handles and the stack are child widgets that
    // Qt deletes with this one, so they must not be deleted by hand as well.
    std::unique_ptr<Actions> m_actions;
    InitialArea* m_startPage;
    std::vector<ResizeHandle*> m_handles;
    QStackedWidget* m_pages;
};
