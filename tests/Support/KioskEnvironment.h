#pragma once

// The environment a kiosk program started by a test or a bench runs in: its
// settings, data and runtime folder in a home of its own (the runtime folder
// made, owner only, as the session's is), the X display's platform, and no
// monitoring service.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace KioskEnvironment {

inline QProcessEnvironment in(const QString& home)
{
    QDir(home).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    environment.insert(QStringLiteral("KORVAN_MONITORING_SERVICE_LOCATOR"), home + QStringLiteral("/no-locator.ini"));
    return environment;
}

} // namespace KioskEnvironment
