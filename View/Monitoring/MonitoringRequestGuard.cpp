/*
 * Blocks requests that leave the origin set for the view. Each intercepted URL is compared with a
 * copy of that origin by web scheme, host and effective port, and a mismatch is blocked, counted
 * and logged. The mutex lets the origin be set on one thread while requests are checked on
 * another.
 */
#include "View/Monitoring/MonitoringRequestGuard.h"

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
    // An unset origin fails here, before the data and about cases, so even those are refused until
    // one is set.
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

void MonitoringRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    if (allows(url))
        return;
    info.block(true);
    ++m_blocked;
    // The query is left out of the log, as it may carry private values.
    qWarning("Monitoring view: request for %s refused", qPrintable(url.toDisplayString(QUrl::RemoveQuery)));
}
