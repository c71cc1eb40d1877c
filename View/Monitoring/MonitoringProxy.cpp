#include "View/Monitoring/MonitoringProxy.h"

#include "View/Monitoring/MonitoringProxyConnection.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace {

const char chromiumFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// Whether a flag is one of the engine's proxy switches, written with one
// dash or two, quoted or not.
bool isProxySwitch(QByteArray flag)
{
    if (flag.startsWith('"'))
        flag.remove(0, 1);
    if (!flag.startsWith('-'))
        return false;
    while (flag.startsWith('-'))
        flag.remove(0, 1);
    return flag.startsWith("proxy-") || flag.startsWith("no-proxy-server");
}

} // namespace

MonitoringProxy& MonitoringProxy::instance()
{
    // Owned by the application, which outlives every web page.
    static QPointer<MonitoringProxy> proxy;
    if (!proxy) {
        auto made = std::make_unique<MonitoringProxy>(QCoreApplication::instance());
        if (!made->listen())
            throw std::runtime_error("the monitoring view's proxy cannot listen on 127.0.0.1");
        qputenv(chromiumFlagsVariable, chromiumFlags(qgetenv(chromiumFlagsVariable), made->port()));
        proxy = made.release();
    }
    return *proxy;
}

MonitoringProxy::MonitoringProxy(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = m_server.nextPendingConnection())
            new MonitoringProxyConnection(client, *this);
    });
}

bool MonitoringProxy::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray MonitoringProxy::chromiumFlags(const QByteArray& flags, quint16 port)
{
    // "<-loopback>" takes away the engine's own rule that loopback
    // addresses bypass every proxy.
    QByteArrayList result {"--proxy-server=socks5://127.0.0.1:" + QByteArray::number(port),
                           "--proxy-bypass-list=<-loopback>"};
    for (const QByteArray& flag : flags.simplified().split(' '))
        if (!flag.isEmpty() && !isProxySwitch(flag))
            result.append(flag);
    return result.join(' ');
}

MonitoringProxy::Origin MonitoringProxy::originOf(const QUrl& url)
{
    const QString scheme = url.scheme();
    const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    return {url.host().toLower(), url.port(secure ? 443 : 80)};
}

void MonitoringProxy::allow(const QUrl& origin)
{
    if (!origin.host().isEmpty())
        ++m_open[originOf(origin)];
}

void MonitoringProxy::disallow(const QUrl& origin)
{
    const auto open = m_open.find(originOf(origin));
    if (open != m_open.end() && --open->second == 0)
        m_open.erase(open);
}

bool MonitoringProxy::allows(const QString& host, int port) const
{
    return m_open.count({host.toLower(), port}) > 0;
}

void MonitoringProxy::connectionRefused(const QString& host, int port)
{
    ++m_refused;
    // The host comes from a page: percent-encoded, it cannot break the log's
    // lines.
    qWarning("Monitoring view: connection to %s port %d refused",
             QUrl::toPercentEncoding(host, ":.[]").constData(), port);
}
