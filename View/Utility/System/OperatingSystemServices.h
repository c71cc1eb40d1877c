#pragma once

#include <QStringList>

// The shell's services that touch the operating system directly.
namespace Common {

// Installs the keyboard guard of full-screen operation on the application
// (once; a second call while installed does nothing).
void installKioskKeyboardHook();
// Removes it: 1 when a guard was installed, 0 when none was.
int removeKioskKeyboardHook();
bool isKioskKeyboardHookInstalled();

// Graphics capability, probed once per process: a context of OpenGL 3 or
// later stands in for the Direct3D 11 test, OpenGL 2 or later for the
// OpenGL test.
bool isDirect3D11Available();
bool openGLMajorVersion();

// Opens the project another process hands over in shared memory: the
// argument list must be exactly the program, the object's name and the byte
// count (at least a container header of 16 bytes, at most the object's
// size). The bytes are copied before they are parsed. Answers whether the
// project opened.
bool openProjectFromSharedMemory(const QStringList& arguments);

// Whether the tablet kiosk core lies beside the executable
// ("DUZized/qzkioskcore/qzkioskcore.exe" in the application folder).
bool isKioskCoreInstalled();

} // namespace Common
