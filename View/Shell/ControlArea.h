#pragma once

#include "Controller/IDiscoveryObserver.h"

#include <QWidget>

class ControllerArea;
class TitleBar;

// The page of the main window that shows an open controller file: the
// control-area title bar over the page view. Keeps the device summary
// current and opens the device-status pop-up and the setup dialog.
// GUI thread, except for the discovery calls, which only queue.
class ControlArea : public QWidget, public IDiscoveryObserver
{
    Q_OBJECT

public:
    ControlArea();
    ~ControlArea() override;

    void showTitleBar();
    void hideTitleBar();
    bool isTitleBarDragArea(int x, int y) const;
    void setMaximizedState(bool maximized);
    void setTitle(const QString& title);
    void showControllerTitle();
    // A new project path: the title bar's device status and an emptied
    // picture cache; the page is built on the page change that follows.
    void refreshProjectView();

    void deviceFound(std::uint32_t deviceId, std::string name) override;
    void deviceLost(std::uint32_t deviceId, std::string name) override;

    TitleBar* titleBar() const { return m_titleBar; }
    ControllerArea* controllerArea() const { return m_controllerArea; }
    bool isNetworkSettingPending() const { return m_networkSettingPending; }

public Q_SLOTS:
    void showNetworkSetting(bool newFile);
    void showNetworkSetting();
    void retryConnectionNetwork();
    void clickedDeviceStatus();
    void clickedSetup();
    void updateTitleBarDeviceStatus();

private:
    // Runs queued network-setting requests once no setup dialog is open.
    void showPendingNetworkSetting();

    TitleBar* m_titleBar;
    ControllerArea* m_controllerArea;
    bool m_setupAllowed = true;
    bool m_networkSettingPending = false;
};
