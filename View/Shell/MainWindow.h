#pragma once

#include "View/Shell/MainWindowBase.h"

#include <QStringList>

class CentralWidget;
class KeyboardGrab;

// The program's one window. Its mode follows the controller's: the start
// page (1), the control area in a window (3), or full screen with the
// keyboard grabbed and the system keys blocked (4), which Escape leaves after the access code.
// GUI thread.
class MainWindow : public MainWindowBase
{
    Q_OBJECT

public:
    explicit MainWindow(const QStringList& arguments, QWidget* parent = nullptr);
    ~MainWindow() override;

    void modeChanged(int mode) override;
    CentralWidget* centralArea() const;
    // What a normal quit does before the run ends, offering nothing (the
    // run ends by SIGTERM or SIGINT, with nobody to answer): stores the
    // settings and removes the working folder. The caller then ends the
    // event loops and stops the devices once the main loop has returned.
    void prepareQuitWithoutOffer();
    KeyboardGrab& keyboardGrab() const { return *m_keyboardGrab; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void handleCommandLine(const QStringList& arguments);

    KeyboardGrab* m_keyboardGrab;
};
