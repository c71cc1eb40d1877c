#pragma once

#include "View/Monitoring/IMonitoringProxyGate.h"
#include "View/Monitoring/ProxyRefusalLog.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <map>
#include <set>

class MonitoringProxyConnection;
class QUrl;

// The web engine's only way out: a SOCKS5 proxy on 127.0.0.1, in this
// process, that the engine is told to use for every connection it makes,
// loopback ones included. It opens a connection only to the host and port of
// a monitoring page that is open and refuses every other. Unlike a request
// interceptor or a page script, it sees the connections of every context a
// page can build: its frames (blank ones included), dedicated, nested and
// shared workers, workers made from blob: and data: URLs, and the WebSockets
// of each.
//
// Any local process can reach the port, so what it holds is bounded: a cap
// on the connections still in their handshake and one on the tunnels, far
// below the process's descriptor limit (a connection beyond them is closed
// as soon as it is accepted); a deadline for the handshake; an idle limit for
// a tunnel; and a tunnel ends with the origin that allowed it. Refusals are
// logged within a bound, whatever comes.
//
// The engine reads its proxy once, when it starts (with the first web
// profile), so the proxy of the program is made before that and lives as
// long as the application; nothing else in the program starts the engine.
class MonitoringProxy : public QObject, private IMonitoringProxyGate
{
    Q_OBJECT

public:
    using IMonitoringProxyGate::Clock;
    using IMonitoringProxyGate::Milliseconds;
    using IMonitoringProxyGate::Origin;

    struct Limits
    {
        // Connections still in their handshake (greeting and connect
        // request); each holds one descriptor.
        int waiting = 64;
        // Tunnels: connections admitted to an origin, while the connection
        // to it is made and while they relay; each holds two descriptors. A
        // page needs few (a browser keeps at most 6 connections to a host,
        // plus its WebSockets), so together the caps hold at most 320
        // descriptors whatever other processes do.
        int tunnels = 128;
        // From accepting a connection until its tunnel is made (greeting,
        // request and the connection to the origin).
        Milliseconds handshake {10000};
        // A tunnel through which no byte passed either way for this long is
        // closed: minutes, so that a WebSocket that is merely quiet for a
        // while keeps its connection, and longer than the engine keeps an
        // idle keep-alive connection of its own (5 minutes at most).
        Milliseconds idle {10 * 60 * 1000};
        // When the system refuses to accept a connection (no descriptor
        // left, say), the proxy stops accepting and tries again after this
        // long, instead of spinning on the connection that waits.
        Milliseconds acceptRetry {1000};
        // Refusals written a line each per interval; the rest are counted.
        int refusalLines = 5;
        Milliseconds refusalInterval {60000};
    };

    // The program's proxy, listening, with the engine's flags set to use
    // it; made on first use, which must come before the engine starts.
    // Throws std::runtime_error when it cannot listen: the engine must then
    // not start.
    static MonitoringProxy& instance();

    explicit MonitoringProxy(QObject* parent = nullptr);
    // With other limits, and the clock its deadlines are read on.
    MonitoringProxy(QObject* parent, const Limits& limits, std::function<Clock::time_point()> now = &Clock::now);
    ~MonitoringProxy() override;

    // Listens on a free port of 127.0.0.1.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }

    // The web engine's flags `flags` (as in QTWEBENGINE_CHROMIUM_FLAGS) with
    // every connection sent through the proxy at `port`: the proxy switches
    // come first (so that an end-of-switches mark in `flags` cannot turn them
    // into arguments) and every switch of `flags` that would choose another
    // proxy, bypass it or send its connections elsewhere is taken out, in
    // whatever spelling the engine reads it (so that none overrides ours).
    // The other arguments are kept as written.
    static QByteArray chromiumFlags(const QByteArray& flags, quint16 port);

    // A page of `origin` is open (counted: each allow needs its disallow).
    void allow(const QUrl& origin);
    // Once the last page of the origin is gone its tunnels are closed.
    void disallow(const QUrl& origin);
    // Whether a connection to `host` (a name or an address) and `port` goes
    // to an open page's origin.
    bool allows(const QString& host, int port) const;

    const Limits& limits() const { return m_limits; }
    Clock::time_point now() const override { return m_now(); }
    // The connections held now, by kind.
    int waitingConnections() const { return static_cast<int>(m_waiting.size()); }
    int tunnels() const { return static_cast<int>(m_tunnels.size()); }
    // The bytes its connections hold now, both ways: bounded by the
    // connections' buffers, whatever the speed of either side.
    qint64 bufferedBytes() const;

    // The connections refused for their destination so far.
    int refusedConnections() const { return m_refused; }
    // The connections closed so far because a cap was reached.
    int turnedAwayConnections() const { return m_turnedAway; }
    // The times the system refused to accept a connection so far.
    int acceptFailures() const { return m_acceptFailures; }

    // Closes the connections past their deadline (handshake or idle limit).
    // Runs by itself while there are connections; the clock decides.
    void closeExpired();

private:
    static Origin originOf(const QUrl& url);
    using IMonitoringProxyGate::originOf;

    Admission admitTunnel(MonitoringProxyConnection* connection, const QString& host, int port) override;
    void forget(MonitoringProxyConnection* connection) override;
    Milliseconds handshakeLimit() const override { return m_limits.handshake; }
    Milliseconds idleLimit() const override { return m_limits.idle; }

    // Those still in their handshake and the tunnels: a copy, which stays
    // valid while connections end.
    std::set<MonitoringProxyConnection*> connections() const;
    void acceptConnections();
    void turnAway();

    Limits m_limits;
    std::function<Clock::time_point()> m_now;
    QTcpServer m_server;
    std::map<Origin, int> m_open;
    std::set<MonitoringProxyConnection*> m_waiting;
    std::set<MonitoringProxyConnection*> m_tunnels;
    QTimer m_sweep;
    QTimer m_acceptRetry;
    ProxyRefusalLog m_log;
    int m_refused = 0;
    int m_turnedAway = 0;
    int m_acceptFailures = 0;
};
