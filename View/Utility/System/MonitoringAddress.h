#pragma once

#include <QString>
#include <QUrl>

#include <sys/types.h>

// The address of the monitoring service's web page. For a service on this
// PC its ports come from the service's own JSON settings file, which a
// root-owned locator file names: /etc/Korvan/QZMonitoringService.ini (or the
// file in $KORVAN_MONITORING_SERVICE_LOCATOR) with the key
// ServerSettingFilePath=<path of the JSON file>.
namespace Common {

// "http://host:port/app/index.html": the project's host and port for the
// destination "Other PC" (host "localhost" when it is not a unicast
// address, port 50081 when it is not 1..65535), else localhost and the
// local service's "WebViewPort" (50081 when it has none).
QUrl monitoringWebUrl();

// The locator file's path.
QString monitoringServiceLocatorPath();

// Replaces `port` by the member `memberName` ("WebViewPort", "SettingPort")
// of the local service's JSON settings when it holds a decimal port 1..65535;
// every failure leaves the port unchanged. The locator is read only when it
// is owned by root and not writable by group or others; otherwise a warning
// is logged and it is ignored.
void localMonitoringServicePort(int& port, const QString& memberName);
// The same with a given locator file and required owner.
void localMonitoringServicePortFrom(int& port, const QString& memberName, const QString& locatorPath,
                                    uid_t requiredOwner);

// A strict dotted IPv4 address whose first byte is 1..223.
bool isValidUnicastIPv4(const QString& text);

} // namespace Common
