/*
 * Connects the controller's page and lock events to the page scene, its view and the lock overlay.
 * A page change rebuilds the scene, fits it to the view and restarts the idle timer if the lock is
 * enabled. When the timer runs out, the facade is asked to lock; lockScreen and unlockScreen show
 * or hide the overlay and switch the page's items off or on. The timer should run only while the
 * screen is unlocked, so the methods below stop or restart it with care.
 */
#include "View/Page/ControllerArea.h"

#include "Controller/ControllerFacade.h"
#include "View/Page/CScreenLockArea.h"
#include "View/Page/Page.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Page/PageView.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QGridLayout>
#include <QTimer>

ControllerArea::ControllerArea()
    : m_page(new Page(QRectF(0, 0, 1024, 768))), m_view(new PageView(m_page)), m_lockTimer(new QTimer(this))
{
    m_view->setBackgroundBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
    m_view->setFrameShape(QFrame::NoFrame);
    setCentralWidget(m_view);
    m_page->setParent(m_view);

    m_lockTimer->setSingleShot(true);
    connect(m_lockTimer, &QTimer::timeout, this, &ControllerArea::lockScreenAfterIdle);

    // A child of the view and placed in the view's layout, so it covers the whole page area and
    // follows its size.
    m_lockArea = new CScreenLockArea(m_view, m_page);
    m_lockArea->hide();
    auto* layout = new QGridLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lockArea, 0, 0, 1, 1);
    m_view->setLayout(layout);

    // Registered last, so that a notification finds the page, view, timer and overlay in place.
    Shell::facade().addFileObserver(this);
    Shell::facade().addGlobalObserver(this);
}

ControllerArea::~ControllerArea()
{
    // Observers go first, so no notification reaches an object that is being taken down. The
    // overlay holds a pointer to the page and is deleted while the page still exists.
    Shell::facade().removeFileObserver(this);
    Shell::facade().removeGlobalObserver(this);
    delete m_lockArea;
    delete m_lockTimer;
}

void ControllerArea::pageChanged(int panelId, int pageId)
{
    m_page->build(Shell::facade().getPageProperties(panelId, pageId));
    // Comes after build, which sets the scene rectangle that the fit uses.
    fitPage();
    if (Shell::facade().isScreenLockEnabled())
        startLockTimer();
}

void ControllerArea::rebuildCurrentPage()
{
    const auto [panel, page] = Shell::facade().getCurrentPanelAndPage();
    pageChanged(panel, page);
}

void ControllerArea::jumpToPageID(int pageID)
{
    const int panel = Shell::facade().getCurrentPanelAndPage().first;
    Shell::facade().jumpToPage(panel, pageID);
}

void ControllerArea::resizeEvent(QResizeEvent* event)
{
    fitPage();
    QMainWindow::resizeEvent(event);
}

void ControllerArea::fitPage()
{
    m_view->fitInView(m_page->sceneRect(), Qt::KeepAspectRatio);
}

void ControllerArea::startLockTimer()
{
    // A lock time of 60 gives 60 * 1000 = 60000 ms. Starting a running timer begins the count
    // again.
    m_lockTimer->start(Shell::facade().getScreenLockTime() * m_lockTimeUnit);
}

bool ControllerArea::isLocked() const
{
    // isHidden() reports the overlay's own state, so the screen still counts as locked while the
    // whole window is not visible.
    return !m_lockArea->isHidden();
}

void ControllerArea::setItemsEnabled(bool enabled)
{
    // Disabled items receive no mouse or key events, so the widgets cannot be operated behind the
    // overlay.
    for (QGraphicsItem* item : m_view->items())
        item->setEnabled(enabled);
}

void ControllerArea::lockScreenAfterIdle()
{
    m_lockTimer->stop();
    Shell::facade().lockScreen();
}

void ControllerArea::lockScreen()
{
    m_lockArea->showLock();
    setItemsEnabled(false);
    Q_EMIT lockedChanged(true);
}

void ControllerArea::unlockScreen()
{
    m_lockArea->hide();
    setItemsEnabled(true);
    Q_EMIT lockedChanged(false);
    if (Shell::facade().isScreenLockEnabled())
        startLockTimer();
}

void ControllerArea::incorrectPassCode()
{
    // A wrong code that started the back-off (or any code during it) says
    // how long to wait instead.
    Common::showWrongCode(this);
}

void ControllerArea::resetScreenLockTimer()
{
    // Activity on a locked screen must not start the idle count; unlockScreen does that.
    if (isLocked())
        return;
    m_lockTimer->stop();
    // Activity restarts the count only while a lock is armed.
    if (Shell::facade().isScreenLockEnabled())
        startLockTimer();
}

void ControllerArea::stopScreenLock()
{
    m_lockTimer->stop();
    if (isLocked()) {
        unlockScreen();
        // unlockScreen starts the timer again while the lock is enabled, so it has to be stopped a
        // second time.
        m_lockTimer->stop();
    }
}
