#pragma once

#include <QString>

// Where the crash report goes and the installation of the crash handler.
namespace Common {

// "_v" and characters 0, 2 and 4 of the version text, each after "_"
// ("3.12.0.193" gives "_v3_1_."), when the text is longer than 4 characters;
// otherwise empty.
QString versionSuffix(const QString& versionText);

// The report file: the user's data folder (~/.local/share, or
// $XDG_DATA_HOME) + "/Korvan/DODazevuv/Logs/dodazevuvKiosk" + the version
// suffix of the application version + ".txt".
QString dumpFilePath();

// Installs the process-wide crash handler writing to dumpFilePath(); false
// when it could not be installed.
bool installCrashHandler();

} // namespace Common
