#pragma once

#include "Controller/IFileObserver.h"
#include "Controller/IGlobalObserver.h"
#include "View/Widgets/IPageJumpTarget.h"

#include <QMainWindow>

class CScreenLockArea;
class Page;
class QGraphicsView;
class QTimer;

// The page view of the control area: shows the controller's current page
// scaled to fit, rebuilds it on every page change, and locks the screen
// after the project's idle time. GUI thread.
class ControllerArea : public QMainWindow, public IFileObserver, public IGlobalObserver, public IPageJumpTarget
{
    Q_OBJECT

public:
    ControllerArea();
    ~ControllerArea() override;

    void pageChanged(int panelId, int pageId) override;
    void lockScreen() override;
    void unlockScreen() override;
    void incorrectPassCode() override;
    void resetScreenLockTimer() override;
    void stopScreenLock() override;

    void rebuildCurrentPage();
    bool isLocked() const;

    QGraphicsView* view() const { return m_view; }
    Page* page() const { return m_page; }
    CScreenLockArea* lockArea() const { return m_lockArea; }
    QTimer* lockTimer() const { return m_lockTimer; }
    // Milliseconds per second of lock time: 1000, or less in tests.
    void setLockTimeUnit(int milliseconds) { m_lockTimeUnit = milliseconds; }

public Q_SLOTS:
    void lockScreenAfterIdle();
    void jumpToPageID(int pageID) override;

Q_SIGNALS:
    // The lock overlay was shown (true) or hidden (false).
    void lockedChanged(bool locked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPage();
    void startLockTimer();
    void setItemsEnabled(bool enabled);

    Page* m_page;
    QGraphicsView* m_view;
    QTimer* m_lockTimer;
    CScreenLockArea* m_lockArea;
    int m_lockTimeUnit = 1000;
};
