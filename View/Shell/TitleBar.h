#pragma once

#include <QIcon>
#include <QMenu>
#include <QWidget>

#include <vector>

class AppIcon;
class CustomToolBar;
class QAction;
class QLabel;
class QSvgWidget;

// The frameless window's own title bar, of the start page (kind 1) or of the
// control area (kind 3, which adds the file name, the page list, the device
// summary and the setup and full-screen buttons). GUI thread.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    enum Kind { StartPage = 1, ControlArea = 3 };

    explicit TitleBar(int kind);
    ~TitleBar() override;

    bool isDragArea(int globalX, int globalY) const;
    void setMaximizedState(bool maximized);
    void setTitle(const QString& text);
    void updateTitle();
    void setDeviceStatus(const QString& text, const QString& iconPath);
    QPoint deviceStatusPopupPosition() const;
    void hideFileAndSetupButtons();
    // While the screen is locked only minimise stays usable: nothing on the
    // bar may leave, close or change the locked controller.
    void setLocked(bool locked);

    // The page menu: the current controller's pages, the current one checked.
    void fillPageMenu();
    QMenu& pageMenu() { return m_pageMenu; }
    QLabel* fileNameLabel() const { return m_fileName; }
    QLabel* deviceStatusLabel() const { return m_statusText; }
    QAction* action(const char* name) const;

Q_SIGNALS:
    void clickedDeviceStatus();
    void clickedSetup();

public Q_SLOTS:
    void clickedCloseFile();
    void clickedPageList();
    void clickedDeviceStatus_();
    void clickedFullScreen();
    void clickedSetup_();
    void clickedMinimize();
    void clickedMaximize();
    void clickedClose();

private:
    QAction* makeAction(QAction*& slot, const QString& iconPath, const char* toolTipId, void (TitleBar::*method)());
    CustomToolBar* toolBarWith(QAction* action);
    QLayout* buildLogoGroup();
    QWidget* buildFileGroup();
    QLayout* buildDeviceStatusGroup();
    QLayout* buildWindowButtons();
    void updateWindowTitles();
    void elideTitle(int limit);

    QAction* m_minimize = nullptr;
    QAction* m_maximize = nullptr;
    QAction* m_close = nullptr;
    QAction* m_setup = nullptr;
    QAction* m_fullScreen = nullptr;
    QAction* m_deviceStatus = nullptr;
    QAction* m_pageList = nullptr;
    QAction* m_closeFile = nullptr;
    int m_kind;
    AppIcon* m_logo = nullptr;
    QLabel* m_fileName = nullptr;
    QLabel* m_statusText = nullptr;
    QSvgWidget* m_statusIcon = nullptr;
    CustomToolBar* m_pageListBar = nullptr;
    CustomToolBar* m_deviceStatusBar = nullptr;
    QIcon m_maximizeIcon;
    QIcon m_restoreIcon;
    QMenu m_pageMenu;
    std::vector<QWidget*> m_nonDrag;
    QString m_title;
    bool m_compact = false;
};
