#pragma once

#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Documents/DocumentsManager.h"
#include "View/Shell/ApplicationRun.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/System/ShellHooks.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/ShellHooksKept.h"
#include "tests/View/ViewTestSupport.h"
#include "tools/demofile/DemoProject.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <string>

namespace ShellTest {

// A kiosk (or editor) controller behind a facade that the shell's windows use, with the
// demo specification, the program's hooks, a private working-folder root
// and the demo controller file written into a temporary folder.
struct ShellRig
{
    explicit ShellRig(const std::string& application = QZCController::kKioskApplication)
        : rig(application), facade(std::move(rig.controller)), link(facade)
    {
        facade.setDeviceSpec(ControllerTest::loadSpec());
        Shell::installFacade(&facade);
        FacadeControllerLink::install(&link);
        installShellHooks();
        DocumentsManager::instance().setWorkingFoldersRoot(folder.path() + QStringLiteral("/run/Korvan/DODazevuv"));
        QDir().mkpath(folder.path() + QStringLiteral("/run"));
        demoPath = folder.path() + QStringLiteral("/Demo.kqzc");
        int code = -1;
        written = DemoProject::writeControllerFile(demoPath.toStdString(), code);
    }
    ~ShellRig()
    {
        facade.stopCommunication();
        DocumentsManager::instance().removeWorkingFolders();
        DocumentsManager::instance().setCurrentFilePath(QString());
        FacadeControllerLink::install(nullptr);
        Shell::installFacade(nullptr);
    }

    // The hooks as they were before the program's were installed, put back
    // last.
    ShellHooksKept hooks;
    QTemporaryDir folder;
    ControllerTest::Rig rig;
    ControllerFacade facade;
    FacadeControllerLink link;
    QString demoPath;
    bool written = false;
};

// Answers the authentication dialog that the next open shows.
inline void answerAuthentication(int level, const QString& code)
{
    onNextModalDialog([level, code](QDialog* shown) {
        auto* dialog = qobject_cast<DialogAuthenticate*>(shown);
        if (!dialog) {
            shown->reject();
            return;
        }
        (level == 1 ? dialog->administratorButton() : dialog->powerUserButton())->setChecked(true);
        dialog->codeEdit()->setText(code);
        dialog->accept();
    });
}

// Closes the next message box and keeps its text.
inline void recordNextMessage(QString& text)
{
    onNextModalDialog([&text](QDialog* shown) {
        if (auto* box = qobject_cast<CustomMessageBox*>(shown))
            text = box->textLabel()->text();
        shown->reject();
    });
}

} // namespace ShellTest
