#include "View/Monitoring/MonitoringRequestGuard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineUrlRequestInfo>

namespace {

// The web scheme a URL's origin has: a WebSocket belongs to the page scheme
// it is secured like; other schemes have no web origin here.
QString webScheme(const QString& scheme)
{
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return QStringLiteral("http");
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return QStringLiteral("https");
    return QString();
}

int portOf(const QUrl& url, const QString& scheme)
{
    return url.port(scheme == QLatin1String("https") ? 443 : 80);
}

} // namespace

MonitoringRequestGuard::MonitoringRequestGuard(QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

void MonitoringRequestGuard::setOrigin(const QUrl& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_origin = url;
}

bool MonitoringRequestGuard::allows(const QUrl& url) const
{
    QUrl origin;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        origin = m_origin;
    }
    return isSameOrigin(origin, url);
}

bool MonitoringRequestGuard::isSameOrigin(const QUrl& origin, const QUrl& url)
{
    const QString originScheme = webScheme(origin.scheme());
    if (!origin.isValid() || originScheme.isEmpty() || origin.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data"))
        return true;
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc");
    if (scheme == QLatin1String("blob"))
        return isSameOrigin(origin, QUrl(url.path()));
    const QString urlScheme = webScheme(scheme);
    return !urlScheme.isEmpty() && urlScheme == originScheme && url.host() == origin.host()
        && portOf(url, urlScheme) == portOf(origin, originScheme);
}

QString MonitoringRequestGuard::socketGuardScript(const QUrl& origin)
{
    const QString scheme = webScheme(origin.scheme());
    // Nothing is allowed without an origin: no scheme matches the empty one.
    const QString socketScheme = scheme == QLatin1String("https")  ? QStringLiteral("wss:")
                                 : scheme == QLatin1String("http") ? QStringLiteral("ws:")
                                                                   : QString();
    QString host = origin.host(QUrl::FullyEncoded);
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QString port = QString::number(portOf(origin, scheme));
    // The texts are put in as JSON strings, so nothing in them is code.
    const auto quoted = [](const QString& text) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    return QStringLiteral(R"((function () {
  'use strict';
  var Native = window.WebSocket;
  if (typeof Native !== 'function')
    return;
  var scheme = %1, hostname = %2, port = %3;
  function allowed(url) {
    var target;
    try {
      target = new URL(String(url), location.href);
    } catch (error) {
      return true; // the engine refuses it as malformed
    }
    var targetPort = target.port || (target.protocol === 'wss:' ? '443' : '80');
    return target.protocol === scheme && target.hostname === hostname && targetPort === port;
  }
  function WebSocket(url, protocols) {
    if (!new.target)
      throw new TypeError("Failed to construct 'WebSocket': Please use the 'new' operator.");
    if (!allowed(url))
      throw new DOMException("Failed to construct 'WebSocket': only the monitoring service may be reached.",
                             'SecurityError');
    return arguments.length > 1 ? new Native(url, protocols) : new Native(url);
  }
  ['CONNECTING', 'OPEN', 'CLOSING', 'CLOSED'].forEach(function (name) {
    Object.defineProperty(WebSocket, name, {value: Native[name]});
  });
  WebSocket.prototype = Native.prototype;
  Object.defineProperty(Native.prototype, 'constructor', {value: WebSocket});
  Object.defineProperty(window, 'WebSocket', {value: WebSocket});
})();)")
        .arg(quoted(socketScheme), quoted(host), quoted(port));
}

void MonitoringRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    if (allows(url))
        return;
    info.block(true);
    ++m_blocked;
    qWarning("Monitoring view: request for %s refused", qPrintable(url.toDisplayString(QUrl::RemoveQuery)));
}
