/*
 * Stacks the title bar above the controller area and ties both to device discovery and the setup
 * dialog. Found and lost devices lead to a fresh summary from CDeviceStatus in the title bar.
 * Setup dialogs opened here pass one gate, m_setupAllowed: while it is false, a network request is
 * noted in m_networkSettingPending and served once the running dialog has closed.
 */
#include "View/Shell/ControlArea.h"

#include "Controller/ControllerFacade.h"
#include "View/Page/ControllerArea.h"
#include "View/Shell/CDeviceStatus.h"
#include "View/Shell/TitleBar.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/StringConversions.h"

#include <QGuiApplication>
#include <QVBoxLayout>

#include <cmath>

ControlArea::ControlArea() : m_titleBar(new TitleBar(TitleBar::ControlArea)), m_controllerArea(new ControllerArea)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_controllerArea);
    connect(m_titleBar, &TitleBar::clickedDeviceStatus, this, &ControlArea::clickedDeviceStatus);
    connect(m_titleBar, &TitleBar::clickedSetup, this, &ControlArea::clickedSetup);
    connect(m_controllerArea, &ControllerArea::lockedChanged, m_titleBar, &TitleBar::setLocked);
    Shell::facade().addDiscoveryObserver(this);
}

ControlArea::~ControlArea()
{
    // Undoes the registration made in the constructor, so that discovery does not report to a
    // destroyed widget.
    Shell::facade().removeDiscoveryObserver(this);
}

void ControlArea::showTitleBar()
{
    m_titleBar->show();
}

void ControlArea::hideTitleBar()
{
    m_titleBar->hide();
}

bool ControlArea::isTitleBarDragArea(int x, int y) const
{
    // A hidden title bar, as in full-screen mode, offers no drag area.
    return m_titleBar->isVisible() && m_titleBar->isDragArea(x, y);
}

void ControlArea::setMaximizedState(bool maximized)
{
    m_titleBar->setMaximizedState(maximized);
}

void ControlArea::setTitle(const QString& title)
{
    m_titleBar->setTitle(title);
}

void ControlArea::showControllerTitle()
{
    const int panel = Shell::facade().getCurrentPanelAndPage().first;
    m_titleBar->hideFileAndSetupButtons();
    m_titleBar->setTitle(Common::toQString(Shell::facade().getPanelName(panel)));
}

void ControlArea::refreshProjectView()
{
    updateTitleBarDeviceStatus();
    // Emptied before the page is built, so the page's pictures are decoded
    // once, for the new project, and only those the page shows. The page
    // itself is built on the page change the controller tells right after
    // every project path change; building it here as well built every
    // opened page twice.
    QZCFileImagesCache::instance().reload();
}

void ControlArea::deviceFound(std::uint32_t, std::string)
{
    // Queued, so that the title bar is updated in the GUI thread whichever thread reports the
    // device.
    QMetaObject::invokeMethod(this, &ControlArea::updateTitleBarDeviceStatus, Qt::QueuedConnection);
}

void ControlArea::deviceLost(std::uint32_t deviceId, std::string)
{
    // The device is removed before the update is queued, so the summary is read after the removal.
    Shell::facade().removeLostDevice(deviceId);
    QMetaObject::invokeMethod(this, &ControlArea::updateTitleBarDeviceStatus, Qt::QueuedConnection);
}

void ControlArea::updateTitleBarDeviceStatus()
{
    QString text;
    QString icon;
    CDeviceStatus::titleBarSummary(text, icon);
    m_titleBar->setDeviceStatus(text, icon);
}

void ControlArea::clickedDeviceStatus()
{
    auto* popup = new CDeviceStatus(this);
    const int fullWidth = popup->width();
    const int w = std::min(fullWidth, static_cast<int>(width() * 0.9f));
    const int h = std::min(popup->height(), static_cast<int>(height() * 0.9f));
    popup->resize(w, h);
    const QPoint area = mapToGlobal(QPoint(0, 0));
    const QPoint button = m_titleBar->deviceStatusPopupPosition();
    // The margin is negative, 5 percent of the width. In an area 1000 wide at x 0, a pop-up 512
    // wide fits; with the button at 700 it would end at 1212, so x becomes 1000 - 512 - 50 = 438.
    // In an area 500 wide it is cut to 450 and placed at 25, which centres it.
    const int margin = static_cast<int>(std::trunc(-0.05 * width()));
    int x;
    if (w == fullWidth)
        x = button.x() + w < width() + area.x() ? button.x() : area.x() + width() - w + margin;
    else
        x = area.x() - margin;
    popup->move(x, button.y());
    popup->show();
}

void ControlArea::clickedSetup()
{
    // The gate closes before the pass-code question, so a network request arriving during the
    // question waits too. It is served afterwards even if the code was refused.
    m_setupAllowed = false;
    if (Common::authenticate(this) && ShellHooks::instance().runSetupDialog)
        ShellHooks::instance().runSetupDialog(this, false);
    m_setupAllowed = true;
    showPendingNetworkSetting();
}

void ControlArea::showNetworkSetting()
{
    showNetworkSetting(false);
}

void ControlArea::showNetworkSetting(bool newFile)
{
    // A request while one of this area's setup dialogs runs waits for it to
    // close; communication is never stopped behind the operator's back.
    if (!m_setupAllowed) {
        m_networkSettingPending = true;
        return;
    }
    m_setupAllowed = false;
    // Cleared before the dialog runs, so that a request arriving meanwhile is noted anew and not
    // lost.
    m_networkSettingPending = false;
    // For a new file the wait cursor is lifted while the operator uses the dialog and set again
    // afterwards, which keeps the override cursors balanced for the caller.
    if (newFile)
        QGuiApplication::restoreOverrideCursor();
    if (ShellHooks::instance().runSetupDialog)
        ShellHooks::instance().runSetupDialog(this, true);
    if (newFile)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_setupAllowed = true;
    showPendingNetworkSetting();
}

void ControlArea::showPendingNetworkSetting()
{
    // Queued, so that the next dialog opens after the current call has returned. Several requests
    // noted during one dialog become a single one, and it runs without the cursor change for a new
    // file.
    if (m_networkSettingPending)
        QMetaObject::invokeMethod(this, [this] { showNetworkSetting(); }, Qt::QueuedConnection);
}

void ControlArea::retryConnectionNetwork()
{
    Shell::facade().retryConnection();
}
