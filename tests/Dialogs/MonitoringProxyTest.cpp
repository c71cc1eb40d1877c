#include "Platform/Socket.h"
#include "View/Monitoring/MonitoringProxy.h"
#include "View/Monitoring/MonitoringProxyConnection.h"
#include "View/Monitoring/ProxyRefusalLog.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/ProxyTestSupport.h"
#include "tests/Support/LoopbackTcpPeer.h"
#include "tests/Support/RandomLoopback.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using DialogTest::waitFor;
using namespace ProxyTest;

TEST(MonitoringProxy, EngineFlagsSendEveryConnectionThroughTheProxy)
{
    const QByteArray proxied = "--proxy-server=socks5://127.0.0.1:4242 --proxy-bypass-list=<-loopback> "
                               "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
    const QByteArray ours = proxied + " --disable-features=WebRtcHideLocalIpsWithMdns";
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
        // The engine takes double quotes out wherever they stand, so each of
        // these is the switch it names.
        {"--\"proxy-server\"=socks5://10.1.1.1:1080 --disable-gpu", ours + " --disable-gpu"},
        {"--disable-gpu --\"proxy-bypass-list\"=*", ours + " --disable-gpu"},
        {"\"--proxy-server=socks5://10.1.1.1:1080\"", ours},
        {"--proxy-\"server\"=socks5://10.1.1.1:1080", ours},
        {"--pro\"xy-bypass-li\"st=*", ours},
        {"\"-\"-proxy-server=socks5://10.1.1.1:1080", ours},
        {"--proxy-server=\"socks5://10.1.1.1:1080\"", ours},
        {"-proxy-server=socks5://10.1.1.1:1080", ours},
        {"-\"proxy-bypass-list\"=*", ours},
        // It trims white space from an argument, quoted space included.
        {"\"  --proxy-server=socks5://10.1.1.1:1080\" --disable-gpu", ours + " --disable-gpu"},
        // A quoted value with spaces stays one argument, whichever switch
        // it belongs to.
        {"--host-resolver-rules=\"MAP 127.0.0.1 10.1.1.1, MAP * 10.1.1.1\" --disable-gpu", ours + " --disable-gpu"},
        {"--user-agent=\"Kiosk Panel/1.0\" --lang=de", ours + " --user-agent=\"Kiosk Panel/1.0\" --lang=de"},
        {"--no-proxy-server --winhttp-proxy-resolver --proxy-server --host-rules=\"MAP * 10.1.1.1\"", ours},
        // Other cases and more dashes name other switches for the engine;
        // they go as well.
        {"--PROXY-SERVER=socks5://10.1.1.1:1080 --Proxy-Bypass-List=* ---proxy-server=x --lang=de", ours + " --lang=de"},
        // Peer connections keep the policy that sends no UDP around the
        // proxy: another policy, and loopback addresses for them, go.
        {"--force-webrtc-ip-handling-policy=default --allow-loopback-in-peer-connection --disable-gpu",
         ours + " --disable-gpu"},
        {"\"--force-webrtc-ip-handling-policy=default_public_interface_only\" "
         "-Allow-Loopback-In-Peer-Connection --force-webrtc-ip-handling-policy",
         ours},
        // The engine reads the last list of disabled features only: it is
        // kept, after ours, in one switch.
        {"--disable-features=Foo --lang=de --disable-features=\"Bar,Baz\"",
         proxied + " --disable-features=WebRtcHideLocalIpsWithMdns,Bar,Baz --lang=de"},
        {"--disable-features= --Disable-Features=Foo", proxied + " --disable-features=WebRtcHideLocalIpsWithMdns --Disable-Features=Foo"},
        {"--disable-features=\"A B\"", proxied + " \"--disable-features=WebRtcHideLocalIpsWithMdns,A B\""},
        {"--lang=de -- --disable-features=Foo", ours + " --lang=de -- --disable-features=Foo"},
        // Switches that only tighten peer connections stay.
        {"--enforce-webrtc-ip-permission-check", ours + " --enforce-webrtc-ip-permission-check"},
        // Names that only mention a proxy in their value stay.
        {"--user-data-dir=/tmp/proxy-server --disable-features=ProxyConfig",
         proxied + " --disable-features=WebRtcHideLocalIpsWithMdns,ProxyConfig --user-data-dir=/tmp/proxy-server"},
        // Single quotes quote nothing: the engine reads an argument, no
        // switch.
        {"'--proxy-server=socks5://10.1.1.1:1080'", ours + " '--proxy-server=socks5://10.1.1.1:1080'"},
        // After an end-of-switches mark (quoted or not) a switch is an
        // argument: ours come before it.
        {"--disable-gpu -- --foo", ours + " --disable-gpu -- --foo"},
        {"--disable-gpu \"--\" --proxy-server=x", ours + " --disable-gpu \"--\" --proxy-server=x"},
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
    explicit ProxyFixture(const MonitoringProxy::Limits& limits = MonitoringProxy::Limits(),
                          std::function<MonitoringProxy::Clock::time_point()> now = &MonitoringProxy::Clock::now)
        : proxy(nullptr, limits, std::move(now))
    {
        EXPECT_TRUE(proxy.listen());
        EXPECT_TRUE(service.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
        EXPECT_TRUE(other.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
        proxy.allow(urlOf(service));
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

// A fast writer on one side of a tunnel and a reader on the other that at
// first takes nothing, the page or the service: the writer queues far more
// than the system's socket buffers on the way take, so once they are full
// every byte the proxy reads stays with it. It holds at most what one
// direction's buffers take (the bytes read from the writer, and those
// waiting for the reader): it fills them and stops reading. Then the reader
// takes a little at a time and still gets every byte in order.
TEST_F(ProxyFixture, HoldsABoundedShareOfAFastWritersBytes)
{
    const struct
    {
        const char* name;
        bool serviceWrites;
    } cases[] = {
        {"a fast service behind a page that reads slowly", true},
        {"a fast page before a service that reads slowly", false},
    };
    const qint64 bound = 2 * MonitoringProxyConnection::bufferLimit;
    // Far more than the system's socket buffers on the way take.
    QByteArray bytes(32 * 1024 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    constexpr qint64 share = 128 * 1024;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTcpSocket page;
        ASSERT_TRUE(openTunnel(page, proxy.port(), service));
        std::unique_ptr<QTcpSocket> upstream(acceptTunnel(service));
        ASSERT_TRUE(upstream);
        QTcpSocket* writer = c.serviceWrites ? upstream.get() : &page;
        QTcpSocket* reader = c.serviceWrites ? &page : upstream.get();
        // The reader's socket takes from the system only what the reader
        // took from it, so the system's buffers fill behind it.
        reader->setReadBufferSize(share);
        writer->write(bytes);
        qint64 most = 0;
        // The reader takes nothing until the proxy holds its full share:
        // with the system's buffers full, the proxy then holds exactly
        // that, or reads on.
        const bool full = waitFor([&] {
            most = std::max(most, proxy.bufferedBytes());
            return most >= bound;
        }, 60000);
        ASSERT_TRUE(full) << most << " bytes held at most, never the share of one direction";
        QByteArray received;
        const bool passed = waitFor([&] {
            received += reader->read(share);
            most = std::max(most, proxy.bufferedBytes());
            return received.size() == bytes.size() || most > bound;
        }, 60000);
        EXPECT_LE(most, bound) << "bytes the proxy held at most";
        if (most <= bound) {
            ASSERT_TRUE(passed) << received.size() << " of " << bytes.size() << " bytes passed";
            EXPECT_TRUE(received == bytes) << "every byte, in order";
        }
    }
}

TEST_F(ProxyFixture, RefusesEverythingElse)
{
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

// A tunnel lasts while a page of its origin is open: when the last page of
// the origin closes (or moves to another address), its tunnels end on both
// sides, and those of other origins go on.
TEST_F(ProxyFixture, TunnelsEndWithTheOriginThatAllowedThem)
{
    proxy.allow(urlOf(other));
    QTcpSocket otherClient;
    ASSERT_TRUE(openTunnel(otherClient, proxy.port(), other));
    QPointer<QTcpSocket> otherUpstream = acceptTunnel(other);
    ASSERT_TRUE(otherUpstream);

    // A second page of the service's origin.
    proxy.allow(urlOf(service));
    ASSERT_TRUE(openTunnel(client, proxy.port(), service));
    QPointer<QTcpSocket> upstream = acceptTunnel(service);
    ASSERT_TRUE(upstream);

    proxy.disallow(urlOf(service));
    EXPECT_TRUE(passes(client, *upstream, "one page of the origin is still open"));
    proxy.disallow(urlOf(service));
    EXPECT_TRUE(closedByPeer(client)) << "the client's side of the tunnel";
    EXPECT_TRUE(closedByPeer(*upstream)) << "the origin's side of the tunnel";

    EXPECT_TRUE(passes(otherClient, *otherUpstream, "another origin's tunnel"));
    EXPECT_TRUE(passes(*otherUpstream, otherClient, "goes on both ways"));
}

// Small caps, so that a handful of connections reach them.
struct CappedProxy : ProxyFixture
{
    static MonitoringProxy::Limits capped()
    {
        MonitoringProxy::Limits limits;
        limits.waiting = 2;
        limits.tunnels = 2;
        return limits;
    }

    CappedProxy()
        : ProxyFixture(capped())
    {
    }
};

// Beyond its caps the proxy closes a connection at once: one that is still
// to greet, and a request for a tunnel once the tunnels are full; what it
// holds stays usable, and a place freed is taken again.
TEST_F(CappedProxy, RefusesConnectionsBeyondItsCapsAtOnce)
{
    QTcpSocket silent[3];
    for (QTcpSocket& socket : silent)
        socket.connectToHost(QHostAddress::LocalHost, proxy.port());
    ASSERT_TRUE(closedByPeer(silent[2])) << "the third connection still to greet";
    EXPECT_EQ(proxy.turnedAwayConnections(), 1);
    EXPECT_EQ(proxy.waitingConnections(), 2);
    for (QTcpSocket& socket : silent)
        socket.abort();
    ASSERT_TRUE(waitFor([&] { return proxy.waitingConnections() == 0; }));

    QTcpSocket tunnels[3];
    std::vector<QPointer<QTcpSocket>> upstreams;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(openTunnel(tunnels[i], proxy.port(), service)) << i;
        upstreams.emplace_back(acceptTunnel(service));
        ASSERT_TRUE(upstreams.back());
    }
    tunnels[2].connectToHost(QHostAddress::LocalHost, proxy.port());
    ASSERT_TRUE(tunnels[2].waitForConnected(5000));
    tunnels[2].write(greeting + request(service));
    ASSERT_TRUE(closedByPeer(tunnels[2]));
    EXPECT_EQ(proxy.turnedAwayConnections(), 2);
    EXPECT_FALSE(service.hasPendingConnections() || service.waitForNewConnection(0)) << "no third tunnel reached";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(passes(tunnels[i], *upstreams[i], "a tunnel held within the cap")) << i;

    tunnels[0].abort();
    ASSERT_TRUE(waitFor([&] { return proxy.tunnels() == 1; }));
    QTcpSocket again;
    EXPECT_TRUE(openTunnel(again, proxy.port(), service)) << "the freed place";
}

// A proxy whose clock the test moves.
struct ClockedProxy : ProxyFixture
{
    ClockedProxy()
        : ProxyFixture(MonitoringProxy::Limits(), [this] { return clock; })
    {
    }

    MonitoringProxy::Clock::time_point clock = MonitoringProxy::Clock::now();
};

// A connection must greet and ask within the handshake's deadline; a
// tunnel ends once no byte passed either way for the idle limit, counted
// from the last byte.
TEST_F(ClockedProxy, ConnectionsEndAtTheirDeadlines)
{
    const MonitoringProxy::Limits& limits = proxy.limits();
    const auto tick = std::chrono::milliseconds(1);

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, proxy.port());
    ASSERT_TRUE(waitFor([&] { return proxy.waitingConnections() == 1; }));
    ASSERT_TRUE(openTunnel(client, proxy.port(), service));
    QPointer<QTcpSocket> upstream = acceptTunnel(service);
    ASSERT_TRUE(upstream);

    clock += limits.handshake - tick;
    proxy.closeExpired();
    EXPECT_TRUE(passes(client, *upstream, "before the handshake's deadline"));
    clock += tick;
    proxy.closeExpired();
    EXPECT_TRUE(closedByPeer(silent)) << "the connection that never greeted";

    EXPECT_TRUE(passes(client, *upstream, "at the handshake's deadline, which a tunnel no longer has"));
    clock += limits.idle - tick;
    proxy.closeExpired();
    EXPECT_TRUE(passes(*upstream, client, "just before the idle limit"));
    clock += limits.idle - tick;
    proxy.closeExpired();
    EXPECT_TRUE(passes(client, *upstream, "the limit counts from the last byte"));
    clock += limits.idle;
    proxy.closeExpired();
    EXPECT_TRUE(closedByPeer(client));
    EXPECT_TRUE(closedByPeer(*upstream));
}

// The same on the real clock, with short limits and nobody calling.
TEST(MonitoringProxy, IdleConnectionsEndOnTheirOwn)
{
    MonitoringProxy::Limits limits;
    limits.handshake = std::chrono::milliseconds(300);
    limits.idle = std::chrono::milliseconds(300);
    MonitoringProxy proxy(nullptr, limits);
    ASSERT_TRUE(proxy.listen());
    QTcpServer service;
    ASSERT_TRUE(service.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
    proxy.allow(urlOf(service));

    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, proxy.port());
    QTcpSocket client;
    ASSERT_TRUE(openTunnel(client, proxy.port(), service));
    QPointer<QTcpSocket> upstream = acceptTunnel(service);
    ASSERT_TRUE(upstream);
    EXPECT_TRUE(closedByPeer(silent));
    EXPECT_TRUE(closedByPeer(client));
    EXPECT_TRUE(closedByPeer(*upstream));
    EXPECT_TRUE(waitFor([&] { return proxy.waitingConnections() == 0 && proxy.tunnels() == 0; }));
}

// The lines this process writes to its log while it lives.
class LogLines
{
public:
    LogLines()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&record);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }

    // The lines that contain `text`.
    int count(const QString& text) const
    {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                              [&](const QString& line) { return line.contains(text); }));
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (s_lines)
            s_lines->push_back(message);
    }

    static std::vector<QString>* s_lines;
    std::vector<QString> m_lines;
    QtMessageHandler m_previous;
};

std::vector<QString>* LogLines::s_lines = nullptr;

// A flood of requests the proxy refuses writes its first few lines, not
// one each (within an interval longer than the test).
TEST(MonitoringProxy, RefusalsWriteABoundedLog)
{
    MonitoringProxy::Limits limits;
    limits.refusalInterval = std::chrono::hours(1);
    MonitoringProxy proxy(nullptr, limits);
    ASSERT_TRUE(proxy.listen());
    QTcpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
    LogLines log;

    constexpr int flood = 300;
    for (int i = 0; i < flood; ++i) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, proxy.port());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(greeting + request(elsewhere));
        ASSERT_TRUE(closedByPeer(client)) << i;
    }
    EXPECT_EQ(proxy.refusedConnections(), flood);
    EXPECT_EQ(log.count(QStringLiteral("Monitoring view: connection to")), limits.refusalLines);
}

// The log's bound itself: the first lines of an interval, then one count.
TEST(MonitoringProxy, RefusalLogCountsWhatItDoesNotWrite)
{
    LogLines log;
    ProxyRefusalLog refusals(3, std::chrono::minutes(1));
    for (int i = 0; i < 50; ++i)
        refusals.refused("Monitoring view: refusal " + QByteArray::number(i));
    EXPECT_EQ(log.count(QStringLiteral("Monitoring view: refusal")), 3);
    EXPECT_EQ(refusals.unwritten(), 47);
    refusals.endInterval();
    EXPECT_EQ(log.count(QStringLiteral("Monitoring view: 47 further connections refused")), 1);
    refusals.endInterval();
    EXPECT_EQ(log.count(QStringLiteral("further connections refused")), 1) << "an interval without refusals is quiet";
    refusals.refused("Monitoring view: refusal 50");
    EXPECT_EQ(log.count(QStringLiteral("Monitoring view: refusal 50")), 1) << "a new interval writes again";

    // On the real clock, the interval ends by itself.
    ProxyRefusalLog timed(1, std::chrono::milliseconds(50));
    for (int i = 0; i < 4; ++i)
        timed.refused("Monitoring view: timed refusal");
    EXPECT_EQ(log.count(QStringLiteral("Monitoring view: timed refusal")), 1);
    EXPECT_TRUE(waitFor([&] { return log.count(QStringLiteral("Monitoring view: 3 further connections refused")) == 1; }));
}

// Out of descriptors, the system refuses the proxy a connection; the proxy
// takes it once it has descriptors again, instead of stopping for good.
TEST(MonitoringProxy, AcceptsAgainOnceTheProcessHasDescriptorsAgain)
{
    MonitoringProxy::Limits limits;
    limits.acceptRetry = std::chrono::milliseconds(100);
    MonitoringProxy proxy(nullptr, limits);
    ASSERT_TRUE(proxy.listen());
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(proxy.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    // No descriptor is free below the lowest free one: with the limit there,
    // the process can open none.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit exhausted = saved;
    exhausted.rlim_cur = 0;
    while (::fcntl(static_cast<int>(exhausted.rlim_cur), F_GETFD) != -1)
        ++exhausted.rlim_cur;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    const bool connected = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const bool failed = connected && waitFor([&] { return proxy.acceptFailures() > 0; }, 10000);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_TRUE(connected) << std::strerror(errno);
    ASSERT_TRUE(failed) << "the system never refused the proxy the connection";

    ASSERT_EQ(::send(client, greeting.constData(), greeting.size(), MSG_NOSIGNAL), greeting.size());
    EXPECT_TRUE(waitFor([&] {
        pollfd entry {client, POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1;
    }, 10000));
    char answer[2] = {};
    EXPECT_EQ(::recv(client, answer, sizeof answer, MSG_DONTWAIT), 2);
    EXPECT_EQ(QByteArray(answer, 2), accepted) << "the proxy answered the connection";
    ::close(client);
}

// The descriptors this process has open.
int openDescriptors()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(folder))
        count += entry->d_name[0] != '.' ? 1 : 0;
    ::closedir(folder);
    return count;
}

// Lowers the process's descriptor limit while it lives.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(int limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min<rlim_t>(m_saved.rlim_cur, static_cast<rlim_t>(limit));
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0) << std::strerror(errno);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved {};
};

// Another local process that floods the proxy: it asks for `tunnels` tunnels
// to the origin, one after the other, each waiting for the proxy's answer
// (the origin is a listening socket it takes over and never accepts from,
// so that the proxy's connections to it complete in the system's queue),
// then opens `idle` connections that never speak, and holds all of them
// until it is stopped. It reports the tunnels it got. Made with fork: the
// child makes only system calls.
class FloodingProcess
{
public:
    struct Report
    {
        int tunnels = 0;
        int idle = 0;
    };

    FloodingProcess(quint16 proxyPort, int origin, const QByteArray& tunnelRequest, int tunnels, int idle)
    {
        int report[2];
        int control[2];
        if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(control, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipes: " << std::strerror(errno);
            return;
        }
        const QByteArray asked = greeting + tunnelRequest;
        m_pid = ::fork();
        if (m_pid == 0)
            flood(proxyPort, origin, asked.constData(), asked.size(), tunnels, idle, report[1], control[0]);
        ::close(report[1]);
        ::close(control[0]);
        m_report = report[0];
        m_control = control[1];
        if (m_pid < 0)
            ADD_FAILURE() << "fork: " << std::strerror(errno);
    }

    ~FloodingProcess() { stop(); }

    // Whether it reported that it holds all its connections.
    bool flooding()
    {
        if (m_reported || m_report < 0)
            return m_reported;
        pollfd entry {m_report, POLLIN, 0};
        if (::poll(&entry, 1, 0) == 1)
            m_reported = ::read(m_report, &m_result, sizeof m_result) == static_cast<ssize_t>(sizeof m_result);
        return m_reported;
    }

    const Report& report() const { return m_result; }

    // Ends it, and with it every connection it holds; killed if it is
    // still flooding.
    void stop()
    {
        if (m_pid > 0 && !flooding())
            ::kill(m_pid, SIGKILL);
        if (m_control >= 0)
            ::close(m_control);
        m_control = -1;
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        if (m_report >= 0)
            ::close(m_report);
        m_report = -1;
    }

private:
    [[noreturn]] static void flood(quint16 proxyPort, int origin, const char* asked, int askedSize, int tunnels,
                                   int idle, int report, int control)
    {
        // Nothing of the test process but the origin and the pipes stays
        // open here.
        rlimit files {};
        ::getrlimit(RLIMIT_NOFILE, &files);
        for (int fd = 3; fd < static_cast<int>(std::min<rlim_t>(files.rlim_cur, 1 << 16)); ++fd)
            if (fd != origin && fd != report && fd != control)
                ::close(fd);
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);

        sockaddr_in proxy {};
        proxy.sin_family = AF_INET;
        proxy.sin_port = htons(proxyPort);
        proxy.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const auto open = [&] {
            const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
            if (socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&proxy), sizeof proxy) == 0)
                return socket;
            return -1;
        };
        // Waits for `size` bytes or the end of the connection.
        const auto answer = [](int socket, char* bytes, int size) {
            int got = 0;
            while (got < size) {
                pollfd entry {socket, POLLIN, 0};
                if (::poll(&entry, 1, 60000) != 1)
                    break;
                const ssize_t part = ::recv(socket, bytes + got, static_cast<std::size_t>(size - got), 0);
                if (part <= 0)
                    break;
                got += static_cast<int>(part);
            }
            return got;
        };

        Report result;
        for (int i = 0; i < tunnels; ++i) {
            const int socket = open();
            if (socket < 0 || ::send(socket, asked, static_cast<std::size_t>(askedSize), MSG_NOSIGNAL) != askedSize)
                continue;
            char bytes[12];
            if (answer(socket, bytes, sizeof bytes) == static_cast<int>(sizeof bytes) && bytes[3] == 0)
                ++result.tunnels;
        }
        for (int i = 0; i < idle; ++i)
            result.idle += open() >= 0 ? 1 : 0;
        // The proxy accepts in order: once it answered (or closed) a last
        // connection, it has taken every one before.
        const int last = open();
        char bytes[2];
        if (last >= 0 && ::send(last, greeting.constData(), static_cast<std::size_t>(greeting.size()), MSG_NOSIGNAL) > 0)
            answer(last, bytes, sizeof bytes);
        if (::write(report, &result, sizeof result) != static_cast<ssize_t>(sizeof result))
            ::_exit(1);
        char stop;
        while (::read(control, &stop, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_report = -1;
    int m_control = -1;
    bool m_reported = false;
    Report m_result;
};

// Thousands of tunnels to an open page's origin and thousands of idle
// connections from another process leave this process a bounded share of
// its descriptors: meanwhile it opens files and connects to a device, and
// once the flood ends the proxy lets go of what it held.
TEST(MonitoringProxyFlood, AnotherProcessCannotTakeTheDescriptors)
{
    MonitoringProxy proxy;
    ASSERT_TRUE(proxy.listen());
    const QHostAddress originAddress(QString::fromStdString(randomLoopbackAddress()));
    const int origin = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(originAddress.toIPv4Address());
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(origin, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(origin, 4096), 0);
    ::getsockname(origin, reinterpret_cast<sockaddr*>(&address), &length);
    const quint16 originPort = ntohs(address.sin_port);
    proxy.allow(QUrl(QStringLiteral("http://%1:%2/").arg(originAddress.toString()).arg(originPort)));

    // The origin's listener lives in the flooding process only.
    const int before = openDescriptors() - 1;
    constexpr int tunnels = 2000;
    constexpr int idle = 2000;
    // A descriptor limit the flood would reach if nothing bounded it (two
    // descriptors a tunnel, one an idle connection), as a kiosk's limit is
    // reached by a larger flood.
    const DescriptorLimit limit(before + 1024);
    FloodingProcess flood(proxy.port(), origin, request(originAddress, originPort), tunnels, idle);
    ::close(origin);

    // A few hundred descriptors at most, whatever the flood.
    constexpr int bound = 400;
    int most = 0;
    const bool settled = waitFor([&] {
        most = std::max(most, openDescriptors());
        // Past the bound, the flood need not end for the test to fail.
        return flood.flooding() || most - before > bound;
    }, 300000);
    ASSERT_TRUE(settled) << "the flooding process never finished";
    most = std::max(most, openDescriptors());
    EXPECT_LE(most - before, bound) << most << " open at most, " << before << " before the flood";
    EXPECT_TRUE(flood.flooding()) << "the flood holds all its connections";
    EXPECT_EQ(flood.report().idle, idle) << "the system took every connection";
    EXPECT_GT(flood.report().tunnels, 0) << "the flood reached the origin";
    EXPECT_LT(flood.report().tunnels, tunnels / 10) << "tunnels the proxy made for the flood";

    // The flood still holds its connections.
    QTemporaryFile file;
    EXPECT_TRUE(file.open()) << file.errorString().toStdString();
    LoopbackTcpPeer device;
    Platform::Socket link = Platform::Socket::openTcp();
    ASSERT_TRUE(link.isValid()) << std::strerror(errno);
    EXPECT_TRUE(link.connect(device.address(), std::chrono::seconds(5))) << std::strerror(errno);
    EXPECT_TRUE(device.accept());
    link.close();
    file.close();

    flood.stop();
    EXPECT_TRUE(waitFor([&] { return openDescriptors() <= before + 16; }, 30000))
        << openDescriptors() << " open after the flood, " << before << " before";
}

} // namespace
