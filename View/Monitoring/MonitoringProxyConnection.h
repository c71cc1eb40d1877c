#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class MonitoringProxy;
class QTcpSocket;

// One client of the monitoring proxy: reads its SOCKS5 greeting and connect
// request (no authentication, CONNECT only), asks the proxy whether the
// destination is allowed, and then either refuses it or connects to it and
// passes bytes both ways until either side closes. The greeting and request
// must arrive within a deadline; each direction holds at most `bufferLimit`
// bytes in flight, so a slow reader slows the writer instead of filling
// memory. Deletes itself when both sides are closed.
class MonitoringProxyConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 bufferLimit = 256 * 1024;
    static constexpr int handshakeDeadline = 10000;

    // Takes over `client` (an accepted connection).
    MonitoringProxyConnection(QTcpSocket* client, MonitoringProxy& proxy);

private:
    enum class Stage { Greeting, Request, Connecting, Relaying, Closing };

    void readHandshake();
    // Each returns whether its step is done; false also when the connection
    // was refused or closed.
    bool readGreeting();
    bool readRequest();
    void upstreamConnected();
    void upstreamFailed();
    // Writes a reply with the given code; any code but success ends the
    // connection.
    void reply(char code);
    // Moves what `from` holds to `to`, within `to`'s limit; once `from` is
    // closed and empty, closes `to`.
    void pump(QTcpSocket* from, QTcpSocket* to);
    void close();
    void finishIfClosed();

    MonitoringProxy& m_proxy;
    QTcpSocket* m_client;
    QTcpSocket* m_upstream = nullptr;
    QByteArray m_handshake;
    Stage m_stage = Stage::Greeting;
    QTimer m_deadline;
};
