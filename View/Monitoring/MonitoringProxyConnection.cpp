/*
 * Carries one proxy client through greeting, request, connecting, relaying and closing, with the
 * stage deciding what each socket signal does. Incoming bytes gather in one handshake buffer,
 * which the two parsing steps consume from the front. Once the gate admits the destination, a
 * second socket is opened to it, and from then on the same pump serves both directions. It runs on
 * new data, on drained writes and on disconnects. Each way of ending sets the closing stage first,
 * and the object deletes itself once both sockets are unconnected.
 */
#include "View/Monitoring/MonitoringProxyConnection.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtEndian>

namespace {

constexpr char socksVersion = 5;
constexpr char noAuthentication = 0;
constexpr char connectCommand = 1;

// Reply codes.
constexpr char succeeded = 0;
constexpr char generalFailure = 1;
constexpr char notAllowed = 2;
constexpr char hostUnreachable = 4;
constexpr char connectionRefused = 5;
constexpr char commandNotSupported = 7;
constexpr char addressTypeNotSupported = 8;

// Address types.
constexpr uchar ipv4Address = 1;
constexpr uchar domainName = 3;
constexpr uchar ipv6Address = 4;

// The longest greeting (version, count, 255 methods) or request (version,
// command, reserved, type, a 255-byte name with its length, port).
constexpr int handshakeLimit = 262;

} // namespace

MonitoringProxyConnection::MonitoringProxyConnection(QTcpSocket* client, IMonitoringProxyGate& gate,
                                                     QObject* parent)
    : QObject(parent)
    , m_gate(gate)
    , m_client(client)
    , m_since(gate.now())
{
    m_client->setParent(this);
    m_client->setReadBufferSize(bufferLimit);
    connect(m_client, &QTcpSocket::readyRead, this, [this] {
        if (m_stage == Stage::Relaying)
            pump(m_client, m_upstream);
        else
            readHandshake();
    });
    // Draining the client's output makes room for more from upstream. This also fires for the
    // greeting's answer, while there is no upstream yet; the stage check at the top of pump keeps
    // the null pointer from being used.
    connect(m_client, &QTcpSocket::bytesWritten, this, [this] { pump(m_upstream, m_client); });
    // A client that leaves while relaying may still have unread bytes, so they are pumped before
    // upstream is closed. In the closing stage close is not called again, which would restart the
    // deadline.
    connect(m_client, &QTcpSocket::disconnected, this, [this] {
        if (m_stage == Stage::Relaying)
            pump(m_client, m_upstream);
        else if (m_stage != Stage::Closing)
            close();
        finishIfClosed();
    });
}

MonitoringProxyConnection::~MonitoringProxyConnection()
{
    // The gate holds plain pointers to its connections, so it must drop this one here and must
    // itself outlive it.
    m_gate.forget(this);
}

void MonitoringProxyConnection::start()
{
    readHandshake();
}

IMonitoringProxyGate::Clock::time_point MonitoringProxyConnection::deadline() const
{
    if (m_stage == Stage::Relaying)
        return m_lastActivity + m_gate.idleLimit();
    return m_since + m_gate.handshakeLimit();
}

qint64 MonitoringProxyConnection::bufferedBytes() const
{
    qint64 bytes = m_handshake.size();
    for (const QTcpSocket* socket : {m_client, m_upstream})
        if (socket)
            bytes += socket->bytesAvailable() + socket->bytesToWrite();
    return bytes;
}

void MonitoringProxyConnection::end()
{
    // Set before the aborts, because abort can emit disconnected at once and that handler must
    // then neither pump nor close again.
    m_stage = Stage::Closing;
    if (m_upstream)
        m_upstream->abort();
    m_client->abort();
    finishIfClosed();
}

void MonitoringProxyConnection::readHandshake()
{
    // Greeting and request may arrive in one read, and no further readyRead would announce the
    // second, so the loop goes on until a step needs more bytes or the stage moves on.
    while (m_stage == Stage::Greeting || m_stage == Stage::Request) {
        // Only what a step can hold is taken; anything after the request
        // waits in the socket until the connection is made.
        m_handshake += m_client->read(handshakeLimit - m_handshake.size());
        if (!(m_stage == Stage::Greeting ? readGreeting() : readRequest()))
            return;
    }
}

bool MonitoringProxyConnection::readGreeting()
{
    if (m_handshake.size() < 2)
        return false;
    if (m_handshake.at(0) != socksVersion) {
        close();
        return false;
    }
    const int methods = static_cast<uchar>(m_handshake.at(1));
    if (m_handshake.size() < 2 + methods)
        return false;
    // A client offering zero methods is refused too, since the slice is then empty.
    const bool acceptable = m_handshake.mid(2, methods).contains(noAuthentication);
    m_handshake.remove(0, 2 + methods);
    if (!acceptable) {
        m_client->write("\x05\xff", 2);
        close();
        return false;
    }
    m_client->write("\x05\x00", 2);
    m_stage = Stage::Request;
    return true;
}

bool MonitoringProxyConnection::readRequest()
{
    // Five bytes reach the length of a domain name at index 4. No request is shorter than 7, so
    // waiting for them cannot stall a complete one.
    if (m_handshake.size() < 5)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(m_handshake.constData());
    if (bytes[0] != socksVersion) {
        close();
        return false;
    }
    const char command = static_cast<char>(bytes[1]);
    const uchar type = bytes[3];
    int addressLength = 0;
    if (type == ipv4Address)
        addressLength = 4;
    else if (type == domainName)
        addressLength = 1 + bytes[4];
    else if (type == ipv6Address)
        addressLength = 16;
    else {
        // Without a known type the request's length cannot be computed, so it is refused at once.
        reply(addressTypeNotSupported);
        return false;
    }
    // A name of 11 bytes gives an address length of 12 and a request of 18 bytes, with the port at
    // offsets 16 and 17.
    const int length = 4 + addressLength + 2;
    if (m_handshake.size() < length)
        return false;
    QString host;
    if (type == ipv4Address)
        host = QHostAddress(qFromBigEndian<quint32>(bytes + 4)).toString();
    else if (type == domainName)
        host = QString::fromLatin1(m_handshake.constData() + 5, bytes[4]);
    else
        host = QHostAddress(bytes + 4).toString();
    const int port = qFromBigEndian<quint16>(bytes + 4 + addressLength);
    // Invalidates `bytes`, so the command, host and port are taken out before it. Whatever
    // followed the request stays in the buffer for upstream.
    m_handshake.remove(0, length);

    if (command != connectCommand) {
        reply(commandNotSupported);
        return false;
    }
    switch (m_gate.admitTunnel(this, host, port)) {
    case IMonitoringProxyGate::Admission::NotAllowed:
        reply(notAllowed);
        return false;
    case IMonitoringProxyGate::Admission::Full:
        reply(generalFailure);
        return false;
    case IMonitoringProxyGate::Admission::Admitted:
        break;
    }
    m_origin = IMonitoringProxyGate::originOf(host, port);
    m_stage = Stage::Connecting;
    m_upstream = new QTcpSocket(this);
    m_upstream->setReadBufferSize(bufferLimit);
    connect(m_upstream, &QTcpSocket::connected, this, &MonitoringProxyConnection::upstreamConnected);
    connect(m_upstream, &QTcpSocket::errorOccurred, this, &MonitoringProxyConnection::upstreamFailed);
    connect(m_upstream, &QTcpSocket::readyRead, this, [this] { pump(m_upstream, m_client); });
    connect(m_upstream, &QTcpSocket::bytesWritten, this, [this] { pump(m_client, m_upstream); });
    connect(m_upstream, &QTcpSocket::disconnected, this, [this] {
        pump(m_upstream, m_client);
        finishIfClosed();
    });
    // Called after the signals are connected, so that none is missed. The stage is already
    // Connecting, which ends the handshake loop.
    m_upstream->connectToHost(host, static_cast<quint16>(port));
    return true;
}

void MonitoringProxyConnection::upstreamConnected()
{
    // The success reply has to be queued before any byte from the origin, which the client would
    // otherwise read as the reply.
    reply(succeeded);
    m_stage = Stage::Relaying;
    m_lastActivity = m_gate.now();
    // These bytes were read along with the request, so they go ahead of those still in the
    // client's socket.
    if (!m_handshake.isEmpty()) {
        m_upstream->write(m_handshake);
        m_handshake.clear();
    }
    pump(m_client, m_upstream);
    pump(m_upstream, m_client);
}

void MonitoringProxyConnection::upstreamFailed()
{
    // Errors after the connection was made get no SOCKS reply, which would land in the middle of
    // the relayed data; the disconnected handler deals with them.
    if (m_stage != Stage::Connecting)
        return;
    const QAbstractSocket::SocketError error = m_upstream->error();
    reply(error == QAbstractSocket::ConnectionRefusedError ? connectionRefused
          : error == QAbstractSocket::HostNotFoundError    ? hostUnreachable
                                                           : generalFailure);
}

void MonitoringProxyConnection::reply(char code)
{
    // The bound address is not told: 0.0.0.0:0.
    const char answer[] = {socksVersion, code, 0, static_cast<char>(ipv4Address), 0, 0, 0, 0, 0, 0};
    m_client->write(answer, sizeof answer);
    if (code != succeeded)
        close();
}

void MonitoringProxyConnection::pump(QTcpSocket* from, QTcpSocket* to)
{
    if (m_stage != Stage::Relaying)
        return;
    while (from->bytesAvailable() > 0 && to->bytesToWrite() < bufferLimit) {
        // With 200 KiB already waiting in `to`, at most 56 KiB are read. The rest stays in `from`
        // until bytesWritten of `to` calls pump again.
        const QByteArray chunk = from->read(bufferLimit - to->bytesToWrite());
        if (chunk.isEmpty())
            break;
        to->write(chunk);
        m_lastActivity = m_gate.now();
    }
    // What one side sent before it closed is passed on before the other
    // side is closed.
    if (from->state() == QAbstractSocket::UnconnectedState && from->bytesAvailable() == 0)
        to->disconnectFromHost();
}

void MonitoringProxyConnection::close()
{
    m_stage = Stage::Closing;
    m_since = m_gate.now();
    if (m_upstream)
        m_upstream->abort();
    // Sends a refusal written just before.
    m_client->disconnectFromHost();
    finishIfClosed();
}

void MonitoringProxyConnection::finishIfClosed()
{
    const auto closed = [](const QTcpSocket* socket) {
        return !socket || socket->state() == QAbstractSocket::UnconnectedState;
    };
    // Deletion is deferred because this runs inside signals of the sockets the object owns.
    // Reaching it twice is harmless.
    if (closed(m_client) && closed(m_upstream))
        deleteLater();
}
