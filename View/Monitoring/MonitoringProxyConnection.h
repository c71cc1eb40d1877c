#pragma once

#include "View/Monitoring/IMonitoringProxyGate.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;

// One client of the monitoring proxy: reads its SOCKS5 greeting and connect
// request (no authentication, CONNECT only), asks the proxy to admit the
// destination, and then either refuses it or connects to it and passes bytes
// both ways until either side closes. Each direction holds at most
// `bufferLimit` bytes read from one side and as many waiting to be written
// to the other, so a slow reader slows the writer instead of filling
// memory. The proxy ends it when it passes its deadline (see `deadline`) or
// when its origin is withdrawn. Deletes itself when both sides are closed.
class MonitoringProxyConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 bufferLimit = 256 * 1024;

    // Takes over `client` (an accepted connection); reads nothing before
    // `start`.
    MonitoringProxyConnection(QTcpSocket* client, IMonitoringProxyGate& gate, QObject* parent);
    ~MonitoringProxyConnection() override;

    // Reads the handshake: what came already and what comes.
    void start();
    // The origin its tunnel goes to, once admitted.
    const IMonitoringProxyGate::Origin& origin() const { return m_origin; }
    // While it relays, the idle limit from the last byte that passed either
    // way; before, the handshake's deadline from its start; once closing,
    // the same time again from then, for what it still sends.
    IMonitoringProxyGate::Clock::time_point deadline() const;
    // The bytes it holds now: read and not yet passed on, or waiting to be
    // written, on either side.
    qint64 bufferedBytes() const;
    // Closes both sides at once.
    void end();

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

    IMonitoringProxyGate& m_gate;
    QTcpSocket* m_client;
    QTcpSocket* m_upstream = nullptr;
    QByteArray m_handshake;
    Stage m_stage = Stage::Greeting;
    IMonitoringProxyGate::Origin m_origin;
    // When the handshake or the closing began.
    IMonitoringProxyGate::Clock::time_point m_since;
    IMonitoringProxyGate::Clock::time_point m_lastActivity;
};
