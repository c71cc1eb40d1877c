#include "View/Utility/System/CrashReport.h"

#include "Platform/CrashHandler.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace Common {

QString versionSuffix(const QString& versionText)
{
    if (versionText.size() <= 4)
        return QString();
    return QStringLiteral("_v") + versionText.at(0) + QLatin1Char('_') + versionText.at(2) + QLatin1Char('_')
        + versionText.at(4);
}

QString dumpFilePath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data + QStringLiteral("/Korvan/DODazevuv/Logs/dodazevuvKiosk")
        + versionSuffix(QCoreApplication::applicationVersion()) + QStringLiteral(".txt");
}

bool installCrashHandler()
{
    // The product name is fixed: the handler must not depend on the catalogue.
    return Platform::CrashHandler::install({dumpFilePath().toStdString(), "Halcyra Control KIOSK"});
}

} // namespace Common
