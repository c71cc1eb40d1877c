/*
 * Builds the URL of the monitoring web page from the session's project or from the local service's
 * settings. The local path goes from the locator INI to the JSON file it names and then to one
 * port member. Each step that fails returns early without touching the caller's port, so the value
 * passed in acts as the default.
 */
#include "View/Utility/System/MonitoringAddress.h"

#include "Platform/IPv4Address.h"
#include "Platform/TrustedConfigFile.h"
#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/Text/StringConversions.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QtGlobal>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cmath>
#include <sstream>

namespace Common {

namespace {

constexpr int defaultWebViewPort = 50081;
constexpr std::size_t locatorLimit = 64 * 1024;
constexpr qint64 serviceSettingsLimit = 1024 * 1024;

// The JSON file named by the locator, or nothing.
QString serviceSettingsPath(const QString& locatorPath, uid_t requiredOwner)
{
    const auto locator = Platform::TrustedConfigFile::read(locatorPath.toStdString(), requiredOwner, locatorLimit);
    if (!locator.content) {
        // A missing locator is passed over silently; any other refusal is logged.
        if (locator.refusal != Platform::TrustedConfigFile::Refusal::Missing)
            qWarning("Monitoring-service locator %s ignored: %s", qPrintable(locatorPath),
                     Platform::TrustedConfigFile::describe(locator.refusal));
        return QString();
    }
    try {
        std::istringstream in(*locator.content);
        boost::property_tree::ptree tree;
        boost::property_tree::ini_parser::read_ini(in, tree);
        // Without the key the result is an empty path, which the caller treats like an ignored
        // locator.
        return toQString(tree.get<std::string>("ServerSettingFilePath", std::string()));
    } catch (const boost::property_tree::ptree_error&) {
        qWarning("Monitoring-service locator %s ignored: not an INI file", qPrintable(locatorPath));
        return QString();
    }
}

// A port 1..65535 from a JSON member given as a number or as decimal text.
bool readPort(const QJsonValue& value, int& port)
{
    double number = 0;
    if (value.isString()) {
        bool complete = false;
        // Base 10 refuses texts such as "0x50" or "80.5"; an empty text fails as well.
        number = value.toString().toInt(&complete, 10);
        if (!complete)
            return false;
    } else if (value.isDouble()) {
        number = value.toDouble();
        // Refuses fractions: 50081.5 has the floor 50081 and differs from it.
        if (std::floor(number) != number)
            return false;
    } else {
        return false;
    }
    // Checked while still a double, because converting a value such as 1e10 to int would be
    // undefined.
    if (number < 1 || number > 65535)
        return false;
    port = static_cast<int>(number);
    return true;
}

} // namespace

QString monitoringServiceLocatorPath()
{
    const QString overridden = qEnvironmentVariable("KORVAN_MONITORING_SERVICE_LOCATOR");
    return overridden.isEmpty() ? QStringLiteral("/etc/Korvan/QZMonitoringService.ini") : overridden;
}

void localMonitoringServicePortFrom(int& port, const QString& memberName, const QString& locatorPath,
                                    uid_t requiredOwner)
{
    const QString path = serviceSettingsPath(locatorPath, requiredOwner);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > serviceSettingsLimit)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(serviceSettingsLimit));
    if (!document.isObject())
        return;
    // An absent member reads as an undefined value, which readPort refuses. The result can be
    // dropped because readPort writes the port only on success.
    readPort(document.object().value(memberName), port);
}

void localMonitoringServicePort(int& port, const QString& memberName)
{
    // User id 0 is root, the required owner of the locator.
    localMonitoringServicePortFrom(port, memberName, monitoringServiceLocatorPath(), 0);
}

bool isValidUnicastIPv4(const QString& text)
{
    const auto address = Platform::IPv4Address::parse(text.toStdString());
    if (!address)
        return false;
    const unsigned firstByte = *address >> 24;
    return firstByte >= 1 && firstByte <= 223;
}

QUrl monitoringWebUrl()
{
    const SessionLink& link = SessionLink::current();
    int port = defaultWebViewPort;
    QString host;
    if (link.monitoringServiceDestinationText() == "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC") {
        host = toQString(link.monitoringServiceIPAddress());
        const int projectPort = link.monitoringServicePortNo();
        // A project port out of range, such as 0 or 70000, leaves the default in place.
        if (projectPort >= 1 && projectPort <= 65535)
            port = projectPort;
    } else {
        localMonitoringServicePort(port, QStringLiteral("WebViewPort"));
    }
    // The local branch leaves the host empty and gets its "localhost" here. A refused project host
    // is replaced as well, but the project's port stays.
    if (host.isEmpty() || !isValidUnicastIPv4(host))
        host = QStringLiteral("localhost");
    // The host is an IPv4 address or "localhost" by now, so it cannot contain a "%2" that the
    // second arg() would replace.
    return QUrl(QStringLiteral("http://%1:%2/app/index.html").arg(host).arg(port), QUrl::TolerantMode);
}

} // namespace Common
