#include "View/Monitoring/MonitoringProxy.h"

#include "View/Monitoring/MonitoringProxyConnection.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const char chromiumFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// One argument of the engine's flags: the text it is written as, and the
// text the engine reads from it.
struct EngineArgument
{
    QByteArray written;
    QByteArray read;
};

// Splits the flags as the web engine splits its variable: at spaces, except
// between double quotes, which may open and close anywhere in an argument
// and are taken out; nothing else quotes or escapes (a single quote, a tab
// or a backslash is an ordinary character). A last argument that reads as
// nothing is no argument.
std::vector<EngineArgument> engineArguments(const QByteArray& flags)
{
    std::vector<EngineArgument> arguments;
    enum class State { Between, Quoted, Unquoted } state = State::Between;
    int start = 0;
    QByteArray read;
    for (int i = 0; i < flags.size(); ++i) {
        const char c = flags.at(i);
        switch (state) {
        case State::Between:
            if (c == ' ')
                break;
            start = i;
            if (c == '"') {
                state = State::Quoted;
            } else {
                read += c;
                state = State::Unquoted;
            }
            break;
        case State::Quoted:
            if (c == '"')
                state = State::Unquoted;
            else
                read += c;
            break;
        case State::Unquoted:
            if (c == '"') {
                state = State::Quoted;
            } else if (c == ' ') {
                arguments.push_back({flags.mid(start, i - start), read});
                read.clear();
                state = State::Between;
            } else {
                read += c;
            }
            break;
        }
    }
    if (state != State::Between && !read.isEmpty())
        arguments.push_back({flags.mid(start), read});
    return arguments;
}

// The engine's end-of-switches mark: every argument after it is no switch.
bool isEndOfSwitches(const QByteArray& argument)
{
    return argument.trimmed() == "--";
}

// The name of the switch an argument is, as the engine reads it: without
// the white space around it, its prefix ("--", else "-") and its value
// (from the first "="); empty when the argument is no switch.
QByteArray switchName(const QByteArray& argument)
{
    const QByteArray trimmed = argument.trimmed();
    const int prefix = trimmed.startsWith("--") ? 2 : trimmed.startsWith('-') ? 1 : 0;
    if (prefix == 0 || prefix == trimmed.size())
        return QByteArray();
    const int value = trimmed.indexOf('=');
    return value < 0 ? trimmed.mid(prefix) : trimmed.mid(prefix, std::max(0, value - prefix));
}

// Whether a switch would let connections or datagrams around the proxy: any
// switch whose name speaks of a proxy (proxy-server, proxy-bypass-list,
// proxy-pac-url, proxy-auto-detect, no-proxy-server, winhttp-proxy-resolver,
// ...); the host mapping rules, which can map the proxy's own address
// elsewhere; and those that choose how peer connections use the network
// (another WebRTC handling policy than ours, which sends no UDP that is not
// proxied, or loopback addresses for peer connections). The engine matches
// names exactly; more dashes and other letter cases, which it reads as other
// switches, are taken out too, as nothing needs them.
bool goesAroundTheProxy(const QByteArray& name)
{
    QByteArray key = name.toLower();
    while (key.startsWith('-'))
        key.remove(0, 1);
    return key.contains("proxy") || key == "host-resolver-rules" || key == "host-rules"
        || key == "force-webrtc-ip-handling-policy" || key == "allow-loopback-in-peer-connection";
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
    : MonitoringProxy(parent, Limits())
{
}

MonitoringProxy::MonitoringProxy(QObject* parent, const Limits& limits, std::function<Clock::time_point()> now)
    : QObject(parent)
    , m_limits(limits)
    , m_now(std::move(now))
    , m_log(limits.refusalLines, limits.refusalInterval)
{
    connect(&m_server, &QTcpServer::newConnection, this, &MonitoringProxy::acceptConnections);
    // The server stops accepting for good after the system refused it a
    // connection; it starts again once the cause may have passed.
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(m_limits.acceptRetry);
    connect(&m_acceptRetry, &QTimer::timeout, &m_server, &QTcpServer::resumeAccepting);
    connect(&m_server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        ++m_acceptFailures;
        m_log.refused("Monitoring view: connection refused: the proxy cannot accept it: "
                      + m_server.errorString().toUtf8());
        m_acceptRetry.start();
    });
    // A quarter of the shorter limit: a connection ends at most that much
    // after its deadline.
    m_sweep.setInterval(std::max(Milliseconds(10), std::min(m_limits.handshake, m_limits.idle) / 4));
    connect(&m_sweep, &QTimer::timeout, this, &MonitoringProxy::closeExpired);
}

MonitoringProxy::~MonitoringProxy()
{
    // The connections tell the proxy when they go: before its members do.
    for (MonitoringProxyConnection* connection : connections())
        delete connection;
}

bool MonitoringProxy::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray MonitoringProxy::chromiumFlags(const QByteArray& flags, quint16 port)
{
    // "<-loopback>" takes away the engine's own rule that loopback
    // addresses bypass every proxy. Peer connections send no UDP, which a
    // SOCKS5 proxy of TCP connections cannot carry: they gather no local
    // address, send nothing to a STUN server and no connectivity check to a
    // peer, and reach a relay only over TCP, through the proxy. The engine
    // takes this policy over the one of its settings.
    QByteArrayList result {"--proxy-server=socks5://127.0.0.1:" + QByteArray::number(port),
                           "--proxy-bypass-list=<-loopback>",
                           "--force-webrtc-ip-handling-policy=disable_non_proxied_udp"};
    // A peer connection would still open a multicast name responder (and
    // join its group on every interface) for local addresses it hides behind
    // names; the feature is disabled. The engine reads only the last
    // disable-features switch, so that one's list follows ours in one switch.
    QByteArray disabledFeatures = "WebRtcHideLocalIpsWithMdns";
    QByteArrayList rest;
    bool switches = true;
    for (const EngineArgument& argument : engineArguments(flags)) {
        const QByteArray name = switches ? switchName(argument.read) : QByteArray();
        if (switches && isEndOfSwitches(argument.read)) {
            switches = false;
        } else if (name == "disable-features") {
            const QByteArray trimmed = argument.read.trimmed();
            const int value = trimmed.indexOf('=');
            disabledFeatures = "WebRtcHideLocalIpsWithMdns";
            if (value >= 0 && value + 1 < trimmed.size())
                disabledFeatures += ',' + trimmed.mid(value + 1);
            continue;
        } else if (goesAroundTheProxy(name)) {
            continue;
        }
        rest.append(argument.written);
    }
    const QByteArray disable = "--disable-features=" + disabledFeatures;
    result.append(disable.contains(' ') ? '"' + disable + '"' : disable);
    return (result + rest).join(' ');
}

MonitoringProxy::Origin MonitoringProxy::originOf(const QUrl& url)
{
    const QString scheme = url.scheme();
    const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    return originOf(url.host(), url.port(secure ? 443 : 80));
}

void MonitoringProxy::allow(const QUrl& origin)
{
    if (!origin.host().isEmpty())
        ++m_open[originOf(origin)];
}

void MonitoringProxy::disallow(const QUrl& origin)
{
    const auto open = m_open.find(originOf(origin));
    if (open == m_open.end() || --open->second > 0)
        return;
    const Origin withdrawn = open->first;
    m_open.erase(open);
    // The tunnels the origin allowed end with it.
    const std::set<MonitoringProxyConnection*> tunnels = m_tunnels;
    for (MonitoringProxyConnection* tunnel : tunnels)
        if (tunnel->origin() == withdrawn)
            tunnel->end();
}

bool MonitoringProxy::allows(const QString& host, int port) const
{
    return m_open.count(originOf(host, port)) > 0;
}

qint64 MonitoringProxy::bufferedBytes() const
{
    qint64 bytes = 0;
    for (const MonitoringProxyConnection* connection : connections())
        bytes += connection->bufferedBytes();
    return bytes;
}

void MonitoringProxy::closeExpired()
{
    const Clock::time_point now = m_now();
    for (MonitoringProxyConnection* connection : connections())
        if (connection->deadline() <= now)
            connection->end();
}

std::set<MonitoringProxyConnection*> MonitoringProxy::connections() const
{
    std::set<MonitoringProxyConnection*> all = m_waiting;
    all.insert(m_tunnels.begin(), m_tunnels.end());
    return all;
}

void MonitoringProxy::acceptConnections()
{
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        if (waitingConnections() >= m_limits.waiting) {
            // Closed at once: a flood costs a descriptor only for a moment.
            client->abort();
            delete client;
            turnAway();
            continue;
        }
        // Waiting for its handshake; counted before it reads a byte, which
        // may already ask for its tunnel.
        auto* connection = new MonitoringProxyConnection(client, *this, this);
        m_waiting.insert(connection);
        if (!m_sweep.isActive())
            m_sweep.start();
        connection->start();
    }
}

MonitoringProxy::Admission MonitoringProxy::admitTunnel(MonitoringProxyConnection* connection, const QString& host,
                                                        int port)
{
    if (!allows(host, port)) {
        ++m_refused;
        // The host comes from a page: percent-encoded, it cannot break the
        // log's lines.
        m_log.refused("Monitoring view: connection to " + QUrl::toPercentEncoding(host, ":.[]") + " port "
                      + QByteArray::number(port) + " refused");
        return Admission::NotAllowed;
    }
    if (tunnels() >= m_limits.tunnels) {
        turnAway();
        return Admission::Full;
    }
    m_waiting.erase(connection);
    m_tunnels.insert(connection);
    return Admission::Admitted;
}

void MonitoringProxy::forget(MonitoringProxyConnection* connection)
{
    m_waiting.erase(connection);
    m_tunnels.erase(connection);
    if (m_waiting.empty() && m_tunnels.empty())
        m_sweep.stop();
}

void MonitoringProxy::turnAway()
{
    ++m_turnedAway;
    m_log.refused("Monitoring view: connection refused: the proxy holds as many connections as it takes");
}
