#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <map>
#include <utility>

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
// The engine reads its proxy once, when it starts (with the first web
// profile), so the proxy of the program is made before that and lives as
// long as the application; nothing else in the program starts the engine.
class MonitoringProxy : public QObject
{
    Q_OBJECT

public:
    // The program's proxy, listening, with the engine's flags set to use
    // it; made on first use, which must come before the engine starts.
    // Throws std::runtime_error when it cannot listen: the engine must then
    // not start.
    static MonitoringProxy& instance();

    explicit MonitoringProxy(QObject* parent = nullptr);

    // Listens on a free port of 127.0.0.1.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }

    // The web engine's flags `flags` (as in QTWEBENGINE_CHROMIUM_FLAGS) with
    // every connection sent through the proxy at `port`: the proxy switches
    // come first (so that an end-of-switches mark in `flags` cannot turn them
    // into arguments) and every other proxy switch is taken out (so that
    // none overrides them).
    static QByteArray chromiumFlags(const QByteArray& flags, quint16 port);

    // A page of `origin` is open (counted: each allow needs its disallow).
    void allow(const QUrl& origin);
    void disallow(const QUrl& origin);
    // Whether a connection to `host` (a name or an address) and `port` goes
    // to an open page's origin.
    bool allows(const QString& host, int port) const;

    // The connections refused so far (for the log and for tests).
    int refusedConnections() const { return m_refused; }
    void connectionRefused(const QString& host, int port);

private:
    using Origin = std::pair<QString, int>;
    static Origin originOf(const QUrl& url);

    QTcpServer m_server;
    std::map<Origin, int> m_open;
    int m_refused = 0;
};
