#pragma once

#include "View/Shell/MainWindowBase.h"

#include <QStringList>

class CentralWidget;

// The program's one window. Its mode follows the controller's: the start
// page (1), the control area in a window (3), or full screen with the
// system keys blocked (4), which Escape leaves after the access code.
// GUI thread.
class MainWindow : public MainWindowBase
{
    Q_OBJECT

public:
    explicit MainWindow(const QStringList& arguments, QWidget* parent = nullptr);
    ~MainWindow() override;

    void modeChanged(int mode) override;
    CentralWidget* centralArea() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void handleCommandLine(const QStringList& arguments);
};
