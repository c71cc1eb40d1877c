#pragma once

#include <QString>

// Where the crash reports go and the installation of the crash handler.
namespace Common {

// "_v" and the whole version text with its dots as "_" ("3.12.0.193" gives
// "_v3_12_0_193"); empty for an empty text.
QString versionSuffix(const QString& versionText);

// The report folder: the user's data folder (~/.local/share, or
// $XDG_DATA_HOME) + "/Korvan/DODazevuv/Logs".
QString dumpFolderPath();

// The leading part of every report's file name: "dodazevuvKiosk" + the
// version suffix of the application version; the crash handler adds the
// time of the crash and the process id.
QString dumpFileName();

// Installs the process-wide crash handler writing into dumpFolderPath() and
// keeping the last few reports there; false when it could not be installed.
bool installCrashHandler();

} // namespace Common
