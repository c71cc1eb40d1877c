#include "View/Utility/System/ApplicationSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace Common {

QString settingsFileFor(const QString& folder, const QString& versionText, const QString& executablePath)
{
    const QStringList version = versionText.split(QLatin1Char('.'));
    QString path = folder;
    if (version.size() >= 2)
        path += QStringLiteral("/V") + version.at(0) + QLatin1Char('.') + version.at(1);
    const QString executableName = QFileInfo(executablePath).fileName();
    return path + QLatin1Char('/') + executableName.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".ini");
}

QString settingsFilePath()
{
    // The settings service names the file of "Korvan"/"DODazevuv"
    // <config>/Korvan/DODazevuv.ini; the folder of our files is that path
    // without its suffix.
    const QSettings locator(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvan"),
                            QStringLiteral("DODazevuv"));
    const QFileInfo file(locator.fileName());
    const QString folder = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
    return settingsFileFor(folder, QCoreApplication::applicationVersion(), QCoreApplication::applicationFilePath());
}

QSettings& settings()
{
    // A static object, so that its destructor writes pending changes at exit.
    static QSettings object(settingsFilePath(), QSettings::IniFormat);
    static const bool codecSet = (object.setIniCodec("UTF-8"), true);
    Q_UNUSED(codecSet)
    return object;
}

void setSettingsValue(const QString& key, const QVariant& value)
{
    // Written at once: a run that ends by a signal keeps what changed.
    QSettings& stored = settings();
    stored.setValue(key, value);
    stored.sync();
}

QVariant settingsValue(const QString& key, const QVariant& defaultValue)
{
    return settings().value(key, defaultValue);
}

bool isFullApplication()
{
    return QCoreApplication::applicationName() == QLatin1String("ID_RESSTR_APPLICATION_DODAZEVUV");
}

} // namespace Common
