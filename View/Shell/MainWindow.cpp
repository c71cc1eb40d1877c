/*
 * Turns controller modes into window states and decides what happens at start and at quit. The
 * constructor builds the central widget, restores the stored geometry, registers both observers,
 * sets the first mode and only then acts on the command line. From there modeChanged drives the
 * window: the keyboard grab and the system-key hook are on in full-screen operation and off in the
 * other modes it handles. Both ways of quitting store the settings before the working folders are
 * removed.
 */
#include "View/Shell/MainWindow.h"

#include "Controller/ControllerFacade.h"
#include "Controller/ControllerMode.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Documents/DocumentsManager.h"
#include "View/Shell/CentralWidget.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Utility/Access/KeyboardGrab.h"
#include "View/Utility/System/OperatingSystemServices.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

MainWindow::MainWindow(const QStringList& arguments, QWidget* parent)
    : MainWindowBase(parent)
    , m_keyboardGrab(new KeyboardGrab(this))
{
    auto* central = new CentralWidget(this);
    setCentralWidget(central);
    setCentral(central);
    loadWindowSettings();
    // The observers are registered before the first setMode, so that they are in place when the
    // mode is set.
    Shell::facade().addGlobalObserver(central);
    Shell::facade().addGlobalObserver(this);
    Shell::facade().setMode(ControllerMode::NoFile);
    handleCommandLine(arguments);
}

MainWindow::~MainWindow()
{
    // The central widget is a child and is deleted only by the base destructors, so it is still
    // valid here. The hook is removed too, as the window may go while in full screen.
    Shell::facade().removeGlobalObserver(centralArea());
    Shell::facade().removeGlobalObserver(this);
    Common::removeKioskKeyboardHook();
}

CentralWidget* MainWindow::centralArea() const
{
    // The cast holds because the constructor hands setCentral a CentralWidget and nothing else
    // here sets it.
    return static_cast<CentralWidget*>(central());
}

void MainWindow::handleCommandLine(const QStringList& arguments)
{
    // The program's name counts as an argument: size 3 is a mapping with its byte count, size 2 a
    // file, size 1 the plain start page.
    if (arguments.size() > 2) {
        centralArea()->setProjectFromSharedMemory(true);
        // A hand-over that fails is an error of the program that started
        // this one: it is said, and the run ends with a failure code.
        if (!Common::openProjectFromSharedMemory(arguments)) {
            CustomMessageBox::error(this,
                                    Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILE"))
                                        .arg(2),
                                    Common::tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
            setQuitAtOnce();
        }
        return;
    }
    if (arguments.size() != 2)
        return;
    const QString path = arguments.at(1);
    if (DocumentsManager::isControllerFile(path)) {
        DocumentsManager::instance().openControllerFile(this, path);
        return;
    }
    CustomMessageBox::error(this, Common::tr(QStringLiteral("ID_RESSTR_DOCUMENTSMANAGER_MESSAGEFAILEDTOOPENFILE")).arg(2),
                            Common::tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Unsaved changes are offered for saving first; Cancel keeps the window.
    if (!isStarted() || !Common::confirmSaveChanges(this)) {
        event->ignore();
        return;
    }
    storeWindowSettings();
    DocumentsManager::instance().removeWorkingFolders();
    event->accept();
}

void MainWindow::prepareQuitWithoutOffer()
{
    storeWindowSettings();
    DocumentsManager::instance().removeWorkingFolders();
}

void MainWindow::modeChanged(int mode)
{
    switch (mode) {
    case ControllerMode::NoFile:
        m_keyboardGrab->disengage();
        Common::removeKioskKeyboardHook();
        break;
    case ControllerMode::OperateWindow:
        m_keyboardGrab->disengage();
        // Full screen leaves the maximised flag alone, so this brings back the state the window
        // had before.
        applyWindowState();
        Common::removeKioskKeyboardHook();
        break;
    case ControllerMode::OperateFullScreen:
        Common::installKioskKeyboardHook();
        showFullScreen();
        // Without a window manager nobody acts on the full-screen request:
        // the window covers its screen itself.
        if (const QWindow* shown = windowHandle(); shown && shown->screen())
            setGeometry(shown->screen()->geometry());
        // The window system's shortcuts are kept from the window manager
        // only by a grab; the key filter sees just what reaches the kiosk.
        m_keyboardGrab->engage(windowHandle());
        break;
    default:
        break;
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // A held key repeats; only the first press asks for the code. A refused code keeps full
    // screen, and the key is used up either way.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()
        && Shell::facade().getMode() == ControllerMode::OperateFullScreen) {
        if (Common::authenticate(this))
            Shell::facade().setMode(ControllerMode::OperateWindow);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
