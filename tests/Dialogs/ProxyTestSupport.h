#pragma once

#include "tests/Dialogs/DialogTestSupport.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QtEndian>

// A SOCKS5 client of the monitoring proxy, written from the protocol, and
// the addresses of the servers it asks for.
namespace ProxyTest {

const QByteArray greeting("\x05\x01\x00", 3);
const QByteArray accepted("\x05\x00", 2);
const QByteArray connected("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);
const QByteArray refused("\x05\x02\x00\x01\x00\x00\x00\x00\x00\x00", 10);

inline QUrl urlOf(const QTcpServer& server)
{
    return QUrl(QStringLiteral("http://%1:%2/app/index.html")
                    .arg(server.serverAddress().toString())
                    .arg(server.serverPort()));
}

// A connect request for `address` and `port`, the host as a name or as an
// IPv4 address.
inline QByteArray request(const QHostAddress& address, quint16 port, bool asName = true)
{
    QByteArray bytes("\x05\x01\x00", 3);
    if (asName) {
        const QByteArray name = address.toString().toLatin1();
        bytes += '\x03';
        bytes += static_cast<char>(name.size());
        bytes += name;
    } else {
        bytes += '\x01';
        bytes += QByteArray(4, '\0');
        qToBigEndian<quint32>(address.toIPv4Address(), bytes.data() + bytes.size() - 4);
    }
    bytes += QByteArray(2, '\0');
    qToBigEndian<quint16>(port, bytes.data() + bytes.size() - 2);
    return bytes;
}

// A connect request for the server's address and port (or `port`).
inline QByteArray request(const QTcpServer& server, bool asName = true, quint16 port = 0)
{
    return request(server.serverAddress(), port ? port : server.serverPort(), asName);
}

// Connects `client` to the proxy at `proxyPort` and asks for a tunnel to
// `server`; true once the proxy answered that it is made.
inline bool openTunnel(QTcpSocket& client, quint16 proxyPort, const QTcpServer& server)
{
    client.connectToHost(QHostAddress::LocalHost, proxyPort);
    if (!client.waitForConnected(5000))
        return false;
    client.write(greeting + request(server));
    if (!DialogTest::waitFor([&] { return client.bytesAvailable() >= accepted.size() + connected.size(); }, 10000))
        return false;
    return client.read(accepted.size() + connected.size()) == accepted + connected;
}

// The server's end of the tunnel it was just asked for.
inline QTcpSocket* acceptTunnel(QTcpServer& server)
{
    if (!DialogTest::waitFor([&] { return server.hasPendingConnections() || server.waitForNewConnection(0); }))
        return nullptr;
    return server.nextPendingConnection();
}

// Whether `bytes` written at `from` arrive at `to`.
inline bool passes(QTcpSocket& from, QTcpSocket& to, const QByteArray& bytes)
{
    from.write(bytes);
    QByteArray received;
    DialogTest::waitFor([&] {
        received += to.readAll();
        return received.size() >= bytes.size();
    });
    return received == bytes;
}

// Whether the socket was closed from the other side (it is processed
// until it is, within a generous deadline).
inline bool closedByPeer(QTcpSocket& socket)
{
    return DialogTest::waitFor([&] {
        socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, 10000);
}

} // namespace ProxyTest
