#pragma once

#include <QString>

class ControllerFacade;

// One run of the program: application object, catalogue, splash screen,
// device specification, controller, main window and event loop, torn down
// in reverse. The exit code: the event loop's, 0 when the command line asks
// for the program's use, 2 when it is refused, -1 when the device
// specification fails to load, 1 when the command line's project hand-over
// fails or the quit does not end within its bound.
int runApplication(int& argc, char** argv, const QString& applicationId, const QString& splashPath);

// Connects the shell's helpers to the authentication dialog, the documents
// manager (the current file, saving, exporting, file choosers) and the
// setup, about and legal dialogs, and the page-control button's pass-code
// question to the same authentication dialog.
void installShellHooks();

// Gives the controller, through its facade, the file writers that live
// above it: the touch-panel export and the style-file export and import.
// Start-up calls it once the specification has been handed over.
void installFileHandlers(ControllerFacade& facade);
