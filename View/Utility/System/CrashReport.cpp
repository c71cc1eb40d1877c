/*
 * Derives the report folder and file name and hands them to the platform's crash handler. The name
 * is built during installCrashHandler, so the application version has to be set before that call.
 */
#include "View/Utility/System/CrashReport.h"

#include "Platform/CrashHandler.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace Common {

namespace {

const QString reportFamily = QStringLiteral("dodazevuvKiosk");

} // namespace

QString versionSuffix(const QString& versionText)
{
    if (versionText.isEmpty())
        return QString();
    // The replacement works in place, hence the copy of the const parameter.
    return QStringLiteral("_v") + QString(versionText).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString dumpFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Korvan/DODazevuv/Logs");
}

QString dumpFileName()
{
    return reportFamily + versionSuffix(QCoreApplication::applicationVersion());
}

bool installCrashHandler()
{
    // The product name is fixed: the handler must not depend on the catalogue.
    Platform::CrashHandler::Settings settings;
    settings.reportFolder = dumpFolderPath().toStdString();
    // The family carries no version, so it is a common prefix of the report names of different
    // versions.
    settings.reportFamily = reportFamily.toStdString();
    settings.reportName = dumpFileName().toStdString();
    settings.productName = "Halcyra Control KIOSK";
    return Platform::CrashHandler::install(settings);
}

} // namespace Common
