#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// The user settings: one UTF-8 INI file per executable under the settings
// folder of "Korvan"/"DODazevuv" (on Linux ~/.config/Korvan/DODazevuv), in a
// version folder "V<major>.<minor>", named after the executable:
// ~/.config/Korvan/DODazevuv/V3.12/dodazevuvKiosk.ini. All keys lie at the
// top level. GUI thread only.
namespace Common {

// The settings file for a settings folder, an application version text and
// the running executable's path: folder + "/V" + major + "." + minor + "/"
// + the executable's name up to its first "." + ".ini"; without a version
// folder when the version has fewer than two parts.
QString settingsFileFor(const QString& folder, const QString& versionText, const QString& executablePath);

// settingsFileFor with the folder the settings service gives to
// "Korvan"/"DODazevuv", the application version and the running executable.
QString settingsFilePath();

// The settings object, created at its first use and kept for the run.
QSettings& settings();
// Stores the value and writes the file at once.
void setSettingsValue(const QString& key, const QVariant& value);
QVariant settingsValue(const QString& key, const QVariant& defaultValue = QVariant());

// True only when the application name is the editor's id
// "ID_RESSTR_APPLICATION_DODAZEVUV"; always false in the kiosk viewer.
bool isFullApplication();

} // namespace Common
