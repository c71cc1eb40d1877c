#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

class QWidget;

// What the operator entered in the access-code dialog: the level chosen
// (1 administrator, 2 power user, 0 none) and the code.
struct AccessRequest
{
    int level = 0;
    std::string code;
};

// Hooks through which the shell's helpers reach the authentication dialog
// and the documents manager, which the program installs at start-up. A hook
// left empty behaves like a cancelled dialog or a failed save.
class ShellHooks
{
public:
    static ShellHooks& instance();

    // Shows the access-code dialog modally; nothing when it was cancelled.
    std::function<std::optional<AccessRequest>(QWidget* parent)> promptForAccessCode;
    // The open document's path; empty when it has never been saved.
    std::function<QString()> currentFilePath;
    // Asks for a file name and saves; the chosen path, empty on cancel or failure.
    std::function<QString(QWidget* parent)> saveAs;
    // Saves the open document to its path; false on failure.
    std::function<bool(QWidget* parent)> saveCurrentFile;
    // Asks for a controller file to send to a tablet; empty on cancel.
    std::function<QString(QWidget* parent)> selectTouchControllerFile;
    // Asks for a folder and exports the controller there under the name;
    // true when the file was written.
    std::function<bool(QWidget* parent, int controllerId, const QString& name)> exportControllerFile;
    // Asks for an image file to import; empty on cancel.
    std::function<QString(QWidget* parent)> selectImageFile;
    // Runs the setup dialog modally over the parent: the full form (all
    // tabs), or the network-only form. Empty: no setup dialog is shown.
    std::function<void(QWidget* parent, bool networkOnly)> runSetupDialog;
    // Runs the about or the legal dialog modally. Empty: nothing is shown.
    std::function<void(QWidget* parent)> runAboutDialog;
    std::function<void(QWidget* parent)> runLegalDialog;
    // Shows the monitoring service's page at `url` in the web view, modally
    // over the parent (none: a dialog of its own). The web view lives in a
    // library of its own, so that the browser is loaded only when the view
    // first opens. Empty: nothing is shown.
    std::function<void(QWidget* parent, const QUrl& url)> showMonitoringPage;
    // Whether the program's main window has been shown: dialogs before it
    // belong to the desktop. Empty: not shown.
    std::function<bool()> mainWindowShown;
};
