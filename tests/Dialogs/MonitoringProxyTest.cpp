#include "View/Monitoring/MonitoringProxy.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Support/RandomLoopback.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using DialogTest::waitFor;

TEST(MonitoringProxy, EngineFlagsSendEveryConnectionThroughTheProxy)
{
    const QByteArray ours = "--proxy-server=socks5://127.0.0.1:4242 --proxy-bypass-list=<-loopback>";
    const struct
    {
        const char* given;
        QByteArray expected;
    } cases[] = {
        {"", ours},
        {"--disable-gpu  --no-sandbox", ours + " --disable-gpu --no-sandbox"},
        // Every other proxy switch would override or bypass ours.
        {"--proxy-server=http://10.1.1.1:3128 --no-proxy-server -proxy-pac-url=data:x \"--proxy-auto-detect\" "
         "--proxy-bypass-list=* --disable-gpu",
         ours + " --disable-gpu"},
        // After an end-of-switches mark a switch is an argument: ours come
        // before it.
        {"--disable-gpu -- --foo", ours + " --disable-gpu -- --foo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitoringProxy::chromiumFlags(c.given, 4242).toStdString(), c.expected.toStdString()) << c.given;
}

TEST(MonitoringProxy, AllowsOnlyTheOriginsOfOpenPages)
{
    MonitoringProxy proxy;
    const QUrl page(QStringLiteral("http://Monitor.local:50081/app/index.html"));
    EXPECT_FALSE(proxy.allows(QStringLiteral("monitor.local"), 50081));
    proxy.allow(page);
    proxy.allow(page);
    proxy.allow(QUrl(QStringLiteral("https://10.0.0.5/app/index.html")));
    EXPECT_TRUE(proxy.allows(QStringLiteral("monitor.local"), 50081));
    EXPECT_TRUE(proxy.allows(QStringLiteral("MONITOR.local"), 50081));
    EXPECT_TRUE(proxy.allows(QStringLiteral("10.0.0.5"), 443));
    EXPECT_FALSE(proxy.allows(QStringLiteral("10.0.0.5"), 80));
    EXPECT_FALSE(proxy.allows(QStringLiteral("monitor.local"), 50082));
    EXPECT_FALSE(proxy.allows(QStringLiteral("monitor"), 50081));
    // Two pages of one origin: it stays open until both are gone.
    proxy.disallow(page);
    EXPECT_TRUE(proxy.allows(QStringLiteral("monitor.local"), 50081));
    proxy.disallow(page);
    EXPECT_FALSE(proxy.allows(QStringLiteral("monitor.local"), 50081));
    proxy.disallow(page);
    proxy.disallow(QUrl());
    EXPECT_TRUE(proxy.allows(QStringLiteral("10.0.0.5"), 443));
}

// A proxy, the service it lets pages reach and another server on its own
// loopback address, and a SOCKS5 client of the proxy.
struct ProxyFixture : ::testing::Test
{
    ProxyFixture()
    {
        EXPECT_TRUE(proxy.listen());
        EXPECT_TRUE(service.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
        EXPECT_TRUE(other.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
        proxy.allow(urlOf(service));
    }

    static QUrl urlOf(const QTcpServer& server)
    {
        return QUrl(QStringLiteral("http://%1:%2/app/index.html")
                        .arg(server.serverAddress().toString())
                        .arg(server.serverPort()));
    }

    // A connect request for the server's address and port (or `port`), the
    // host as a name or as an IPv4 address.
    static QByteArray request(const QTcpServer& server, bool asName = true, quint16 port = 0)
    {
        QByteArray bytes("\x05\x01\x00", 3);
        if (asName) {
            const QByteArray name = server.serverAddress().toString().toLatin1();
            bytes += '\x03';
            bytes += static_cast<char>(name.size());
            bytes += name;
        } else {
            bytes += '\x01';
            bytes += QByteArray(4, '\0');
            qToBigEndian<quint32>(server.serverAddress().toIPv4Address(), bytes.data() + bytes.size() - 4);
        }
        bytes += QByteArray(2, '\0');
        qToBigEndian<quint16>(port ? port : server.serverPort(), bytes.data() + bytes.size() - 2);
        return bytes;
    }

    // Connects a client to the proxy and sends `bytes`; true once `answer`
    // bytes came back.
    bool send(const QByteArray& bytes, int answer)
    {
        client.connectToHost(QHostAddress::LocalHost, proxy.port());
        if (!client.waitForConnected(5000))
            return false;
        client.write(bytes);
        return waitFor([&] { return client.bytesAvailable() >= answer; });
    }

    MonitoringProxy proxy;
    QTcpServer service;
    QTcpServer other;
    QTcpSocket client;
};

const QByteArray greeting("\x05\x01\x00", 3);
const QByteArray accepted("\x05\x00", 2);
const QByteArray connected("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);

// The service's bytes reach the client and the client's the service, each
// way in order, whether the request names the host or gives its address and
// however long the greeting that came in the same write; what either side
// sends before it closes arrives before the other side closes.
TEST_F(ProxyFixture, PassesBytesBothWaysToAnAllowedOrigin)
{
    QByteArray longGreeting("\x05\xff", 2);
    for (int method = 0; method < 255; ++method)
        longGreeting += static_cast<char>(254 - method);
    for (const bool asName : {true, false}) {
        SCOPED_TRACE(asName ? "by name" : "by address, after the longest greeting");
        client.abort();
        ASSERT_TRUE(send((asName ? greeting : longGreeting) + request(service, asName) + "early", 12));
        EXPECT_EQ(client.read(2), accepted);
        EXPECT_EQ(client.read(10), connected);
        ASSERT_TRUE(waitFor([&] { return service.hasPendingConnections(); }));
        QPointer<QTcpSocket> upstream = service.nextPendingConnection();
        ASSERT_TRUE(waitFor([&] { return upstream->bytesAvailable() >= 5; }));
        EXPECT_EQ(upstream->readAll(), QByteArray("early"));

        const QByteArray large(3 * 1024 * 1024, 'x');
        upstream->write(large + "end");
        upstream->disconnectFromHost();
        QByteArray received;
        ASSERT_TRUE(waitFor([&] {
            received += client.readAll();
            return client.state() == QAbstractSocket::UnconnectedState && client.bytesAvailable() == 0;
        }, 30000));
        EXPECT_EQ(received.size(), large.size() + 3);
        EXPECT_TRUE(received.endsWith("end"));
        delete upstream.data();
    }
    EXPECT_EQ(proxy.refusedConnections(), 0);
}

TEST_F(ProxyFixture, RefusesEverythingElse)
{
    const QByteArray refused("\x05\x02\x00\x01\x00\x00\x00\x00\x00\x00", 10);
    QByteArray bind = greeting + request(service);
    bind[4] = '\x02';
    const struct
    {
        const char* name;
        QByteArray bytes;
        QByteArray answer;
    } cases[] = {
        {"another origin", greeting + request(other), accepted + refused},
        {"another port of the origin's host", greeting + request(service, true, service.serverPort() + 1),
         accepted + refused},
        {"a command other than connect", bind, accepted + QByteArray("\x05\x07\x00\x01\x00\x00\x00\x00\x00\x00", 10)},
        {"only a password offered", QByteArray("\x05\x01\x02", 3), QByteArray("\x05\xff", 2)},
        {"an unknown address type", greeting + QByteArray("\x05\x01\x00\x09\x00", 5),
         accepted + QByteArray("\x05\x08\x00\x01\x00\x00\x00\x00\x00\x00", 10)},
        {"another protocol", QByteArray("GET / HTTP/1.1\r\n\r\n"), QByteArray()},
    };
    int refusals = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client.abort();
        ASSERT_TRUE(send(c.bytes, c.answer.size()));
        EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }))
            << "the proxy closes the connection";
        EXPECT_EQ(client.readAll().toHex().toStdString(), c.answer.toHex().toStdString());
        refusals += c.answer.endsWith(refused) ? 1 : 0;
    }
    EXPECT_EQ(proxy.refusedConnections(), refusals);
    // A connection still waiting to be accepted counts.
    for (QTcpServer* server : {&other, &service})
        EXPECT_FALSE(server->hasPendingConnections() || server->waitForNewConnection(0)) << "nothing reached a server";
}

} // namespace
