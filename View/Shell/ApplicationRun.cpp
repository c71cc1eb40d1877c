#include "View/Shell/ApplicationRun.h"

#include "Controller/ControllerFacade.h"
#include "DeviceSpec/CSpecManager.h"
#include "Export/Conversion/PanelExport.h"
#include "Pictures/Exchange/PictureHelperProcess.h"
#include "Platform/TerminationSignals.h"
#include "View/Dialogs/CSetup.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogAbout.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Dialogs/DialogLegal.h"
#include "View/Documents/DocumentsManager.h"
#include "View/Page/FirstFrameGate.h"
#include "View/QZCApplication.h"
#include "View/Shell/FrameMarks.h"
#include "View/Shell/KioskCommandLine.h"
#include "View/Shell/MainWindow.h"
#include "View/Shell/RunQuit.h"
#include "View/Utility/System/CrashReport.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Utility/Styles/MasterStyle.h"
#include "View/Utility/Text/ResourceCatalogue.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/StringConversions.h"

#include <QDesktopWidget>
#include <QSplashScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The loaded specification, shared with the controller: it is released only
// once the controller has let go of it, after communication has stopped.
std::shared_ptr<const Device::CExtract> loadDeviceSpecification()
{
    const std::filesystem::path folder =
        Device::CSpecManager::folderBeside(QCoreApplication::applicationDirPath().toStdString());
    if (folder.empty())
        return nullptr;
    auto manager = std::make_shared<Device::CSpecManager>(folder);
    if (!manager->loadAll())
        return nullptr;
    return std::shared_ptr<const Device::CExtract>(manager, manager->getExtract());
}

// The deadline of each picture a helper decodes, for the whole run: the
// setting PictureDecodeSeconds (1 to 600).
void setPictureDeadline()
{
    const int seconds = Common::settingsValue(QStringLiteral("PictureDecodeSeconds"), 10).toInt();
    Pictures::PictureHelperProcess::setDeadline(std::chrono::seconds(std::clamp(seconds, 1, 600)));
}

std::unique_ptr<QSplashScreen> showSplash(const QString& splashPath)
{
    const QSize size = Common::splashImageSize();
    const QPixmap* picture = ResourceImagesCache::instance().pixmap(splashPath);
    const QPixmap scaled = picture && !picture->isNull()
                               ? picture->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : QPixmap(size);
    auto splash = std::make_unique<QSplashScreen>(scaled);
    splash->setMinimumSize(size);
    Common::setApplicationFont(splash.get(), 0);
    splash->show();
    return splash;
}

// Makes the main window and runs it until the run's quit has begun, as it
// has on every return.
int runMainWindow(std::unique_ptr<QSplashScreen>& splash, const QStringList& arguments, RunQuit& quit)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A signal that came before the window: nothing more is made.
    if (quit.signalled())
        return 0;
    // A signal that comes while the window is still being made (its file
    // prompt runs a loop of its own) ends the run right after.
    MainWindow window(arguments);
    quit.setWindow(&window);
    if (window.quitAtOnce()) {
        quit.begin();
        QApplication::closeAllWindows();
        return 1;
    }
    if (quit.signalled()) {
        window.prepareQuitWithoutOffer();
        return 0;
    }
    window.applyApplicationFont();
    window.show();
    // finish() waits up to a second for the window to be exposed, handling
    // events outside any loop: a signal taken there asked no loop to end,
    // and exec() below would start one that never ends.
    splash->finish(&window);
    if (quit.signalled())
        return 0;
    QTimer::singleShot(0, Qt::PreciseTimer, &window, &MainWindowBase::firstTimeEvent);
    const int result = QApplication::exec();
    // The window has closed (or a signal ended the loop): the window and its
    // page go next, then the devices.
    quit.begin();
    return result;
}

template <class Dialog>
void runModal(QWidget* parent)
{
    Dialog dialog(parent);
    dialog.exec();
}

} // namespace

void installShellHooks()
{
    ShellHooks& hooks = ShellHooks::instance();
    hooks.promptForAccessCode = [](QWidget* parent) -> std::optional<AccessRequest> {
        DialogAuthenticate dialog(parent, QString());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return AccessRequest{dialog.authorityLevel(), dialog.takePassCode()};
    };
    hooks.currentFilePath = [] { return DocumentsManager::instance().currentFilePath(); };
    hooks.saveCurrentFile = [](QWidget* parent) { return DocumentsManager::instance().saveCurrentFile(parent); };
    hooks.selectTouchControllerFile = [](QWidget* parent) {
        return DocumentsManager::instance().selectTouchControllerFile(parent);
    };
    hooks.exportControllerFile = [](QWidget* parent, int controllerId, const QString& name) {
        return DocumentsManager::instance().exportControllerFile(parent, controllerId, name);
    };
    hooks.selectImageFile = [](QWidget* parent) { return DocumentsManager::instance().selectImageFile(parent); };
    // The control area's setup applies to the open project; the controller
    // then reports the applied setup and the central widget saves the file.
    hooks.runSetupDialog = [](QWidget* parent, bool networkOnly) {
        CSetup dialog(parent, networkOnly, true, Shell::facade());
        dialog.exec();
    };
    hooks.runAboutDialog = runModal<DialogAbout>;
    hooks.runLegalDialog = runModal<DialogLegal>;
}

void installFileHandlers(ControllerFacade& facade)
{
    QZTExport::installTouchPanelExport(facade);
    MasterStyle::installStyleFileHandlers(facade);
}

int runApplication(int& argc, char** argv, const QString& applicationId, const QString& splashPath)
{
    // From here on no signal ends the process on the spot: those that ask
    // the program to end quit the run, the others are dropped. Made first,
    // it goes last, when it does not stay until the process ends (once the
    // quit has begun).
    Platform::TerminationSignals termination;
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QZCApplication application(argc, argv);
    // The command line is read before anything shows: its use, or why it is
    // refused, goes to the terminal and the run ends there.
    const KioskCommandLine commandLine(QCoreApplication::arguments());
    if (commandLine.request() != KioskCommandLine::Request::Run) {
        const bool refused = commandLine.request() == KioskCommandLine::Request::Refuse;
        std::fputs(commandLine.text().toLocal8Bit().constData(), refused ? stderr : stdout);
        return refused ? KioskCommandLine::kRefusedExitCode : 0;
    }
    // A signal that asks the program to end ends the run like a normal quit
    // that offers nothing, from the splash screen on.
    RunQuit quit(termination);
    application.installEventFilter(&application);
    FrameMarks::installIfAsked(&application);
    std::unique_ptr<QTranslator> translator = ResourceCatalogue::loadTranslator();
    if (translator)
        QCoreApplication::installTranslator(translator.get());
    QCoreApplication::setApplicationName(applicationId);
    // Window titles the window system shows (and the title of a window that
    // sets none) carry the application's name, not its catalogue id.
    QGuiApplication::setApplicationDisplayName(Common::tr(applicationId));
    QCoreApplication::setOrganizationName(Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_ORGANIZATION")));
    QCoreApplication::setApplicationVersion(Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_VERSION")));
    Common::installCrashHandler();
    setPictureDeadline();

    std::unique_ptr<QSplashScreen> splash = showSplash(splashPath);
    std::shared_ptr<const Device::CExtract> specification = loadDeviceSpecification();
    if (!specification) {
        CustomMessageBox::warning(QApplication::desktop(),
                                  Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_MESSAGEDEVICESPECLOADFAILED")),
                                  Common::tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEWARNING")));
        return -1;
    }
    ControllerFacade& facade = ControllerFacade::getInstance();
    facade.setDeviceSpec(specification);
    specification.reset();
    installFileHandlers(facade);
    FacadeControllerLink link(facade);
    FacadeControllerLink::install(&link);
    installShellHooks();
    // The pixmaps a page keeps for its speed (layers and decoded pictures),
    // within one budget tied to the screen and the machine's memory, for as
    // long as the windows run.
    PixmapBudget pixmaps(PixmapBudget::Sizing::Machine);
    PixmapBudget::install(&pixmaps);
    // An opened project's devices are connected once its page is on the
    // screen (or a second later when it does not show).
    FirstFrameGate firstFrame(std::chrono::seconds(1));
    facade.setCommunicationStartGate([&firstFrame](std::function<void()> start) { firstFrame.hold(std::move(start)); });

    const int result = runMainWindow(splash, commandLine.windowArguments(), quit);

    // Communication stops and the controller lets go of the specification
    // before anything the run owns is destroyed.
    facade.setCommunicationStartGate(nullptr);
    facade.stopCommunication();
    facade.setDeviceSpec(nullptr);
    FacadeControllerLink::install(nullptr);
    PixmapBudget::install(nullptr);
    return result;
}
