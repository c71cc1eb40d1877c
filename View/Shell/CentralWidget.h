#pragma once

#include "View/Shell/CentralWidgetBase.h"

class ControlArea;

// The main window's central widget: turns the controller's modes into the
// page on show, and its error reports into message boxes. GUI thread.
class CentralWidget : public CentralWidgetBase
{
    Q_OBJECT

public:
    explicit CentralWidget(QWidget* parent);
    ~CentralWidget() override;

    void setDocumentPath(const QString& path);
    ControlArea* controlArea() const { return m_controlArea; }

    // The text of the box shown for an open failure (errorOccurred) and for
    // a save failure (fileOperationFailed); empty when none is shown.
    static QString openFailureText(int code);
    static QString saveFailureText(int code);

    bool isTitleBarDragArea(int globalX, int globalY) override;
    void showResizeHandles() override;
    void hideResizeHandles() override;
    void setMaximizedState(bool maximized) override;
    void setProjectFromSharedMemory(bool fromSharedMemory) override;
    void aboutToClose() override {}
    void updateTitle() override;

    void setupApplied() override;
    void modeChanged(int mode) override;
    void showNetworkSetting() override;
    void retryConnectionNetwork() override;
    void projectPathChanged(int value) override;
    void fileOperationFailed(int code) override;
    void errorOccurred(int code) override;
    void showNetworkSettingForNewFile() override;

public Q_SLOTS:
    void triggeredOpenControllerFile();
    void triggeredTransferControllerFile();
    void triggeredExit();
    void triggeredAbout();
    void triggeredLegal();

private:
    void showError(const QString& text);

    bool m_projectFromSharedMemory = false;
    ControlArea* m_controlArea;
};
