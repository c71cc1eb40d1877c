#include "View/Monitoring/DialogWebView.h"
#include "View/Monitoring/MonitoringProxy.h"
#include "View/Monitoring/MonitoringRequestGuard.h"
#include "View/Monitoring/MonitoringWebPage.h"
#include "View/Monitoring/QZMSClient.h"
#include "View/Monitoring/QZMSClientFacade.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/MonitoringSupport.h"
#include "tests/Dialogs/ProxyTestSupport.h"
#include "tests/Support/DialogLooks.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVariant>
#include <QTest>
#include <QUdpSocket>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace DialogTest;

// A small HTTP responder on a random loopback address: it serves the
// monitoring web page at "/app/index.html" (with a link to `linkTarget`),
// a file to download at "/app/export.csv" and the further `files`, and
// records every connection and request path. The page names an icon of its
// own (data:, fetched from nowhere): otherwise the engine asks the origin
// for "/favicon.ico" again after each navigation or download the page
// refuses, and one asked for after the test closed the view would reach the
// proxy in a later test, refused there (its origin is no longer open) and
// counted among that test's refusals.
class LoopbackWebServer
{
public:
    struct File
    {
        QByteArray contentType;
        QByteArray body;
    };

    LoopbackWebServer()
    {
        m_server.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { answer(socket); });
            }
        });
    }

    // Whether any connection came, counting one still waiting to be
    // accepted.
    bool wasReached()
    {
        m_server.waitForNewConnection(0);
        return connections > 0;
    }

    bool requested(const QString& path) const { return std::find(paths.begin(), paths.end(), path) != paths.end(); }

    QUrl url(const QString& path = QStringLiteral("/app/index.html")) const
    {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(m_server.serverAddress().toString()).arg(m_server.serverPort()).arg(path));
    }

    QString linkTarget;
    std::map<QString, File> files;
    std::vector<QString> paths;
    int connections = 0;

private:
    void answer(QTcpSocket* socket)
    {
        m_pending[socket] += socket->readAll();
        const QByteArray request = m_pending[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        m_pending.erase(socket);
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        paths.push_back(path);
        if (path == QLatin1String("/app/export.csv")) {
            const QByteArray body("a,b\r\n1,2\r\n");
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\n"
                          "Content-Disposition: attachment; filename=\"export.csv\"\r\nConnection: close\r\n"
                          "Content-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        }
        const auto file = files.find(path.section(QLatin1Char('?'), 0, 0));
        if (file != files.end()) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + file->second.contentType
                          + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(file->second.body.size())
                          + "\r\n\r\n" + file->second.body);
            socket->disconnectFromHost();
            return;
        }
        const bool page = path == QLatin1String("/app/index.html");
        const QByteArray body = page ? QStringLiteral("<html><head><title>System Monitor</title>"
                                                      "<link rel=\"icon\" href=\"data:,\"></head><body>"
                                                      "<a id=\"away\" href=\"%1\">away</a></body></html>")
                                           .arg(linkTarget)
                                           .toUtf8()
                                     : QByteArray("not here");
        socket->write((page ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + QByteArray("Content-Type: text/html\r\nConnection: close\r\nContent-Length: ")
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

// Nothing reached the server, not even a connection still waiting to be
// accepted.
void expectUnreached(LoopbackWebServer& server)
{
    EXPECT_FALSE(server.wasReached()) << server.connections << " connections to the other address";
    EXPECT_TRUE(server.paths.empty()) << server.paths.size() << " requests, the first for "
                                      << (server.paths.empty() ? std::string() : server.paths.front().toStdString());
}

struct WebViewFixture : ::testing::Test
{
    WebViewFixture()
        : monitoring(*rig.facade, [this] { return service.webUrl(); }, 60000)
    {
        service.answer = [](const QString&) { return std::vector<QString>{statusAnswer(QStringLiteral("\"0\""))}; };
    }

    bool loaded(DialogWebView& dialog)
    {
        return waitFor([&] { return dialog.webPage()->title() == QLatin1String("System Monitor"); }, 30000);
    }

    // Loads the service's page at `path`, which asks its own origin for
    // "/app/done?" with a JSON object of outcomes once its tries have ended,
    // and gives that object (empty, with a failure, when none came).
    QJsonObject outcomesOf(DialogWebView& dialog, const QString& path)
    {
        web.files[QStringLiteral("/app/done")] = {"text/plain", "done"};
        dialog.prepareUrl(web.url(path));
        const auto done = [&] {
            return std::find_if(web.paths.begin(), web.paths.end(),
                                [](const QString& p) { return p.startsWith(QLatin1String("/app/done?")); });
        };
        if (!waitFor([&] { return done() != web.paths.end(); }, 30000)) {
            ADD_FAILURE() << "the page's own marker never came";
            return QJsonObject();
        }
        const QByteArray query = done()->section(QLatin1Char('?'), 1).toLatin1();
        return QJsonDocument::fromJson(QUrl::fromPercentEncoding(query).toUtf8()).object();
    }

    FacadeRig rig;
    FacadeLink link {*rig.facade};
    FakeMonitoringService service;
    QZMSClientFacade monitoring;
    LoopbackWebServer web;
};

// The page of the service loads once the service is connected; a navigation
// to another host, by the page or by a program, never leaves the origin.
TEST_F(WebViewFixture, LoadsTheMonitoringPageAndRefusesForeignNavigation)
{
    LoopbackWebServer foreign;
    web.linkTarget = foreign.url(QStringLiteral("/elsewhere")).toString();
    DialogWebView dialog(nullptr, monitoring, *rig.facade);
    dialog.prepareUrl(web.url());
    ASSERT_TRUE(loaded(dialog)) << "the page of the loopback responder";
    ASSERT_TRUE(waitFor([&] { return dialog.pages()->currentIndex() == DialogWebView::WebPage; }));
    ASSERT_FALSE(web.paths.empty());
    EXPECT_EQ(web.paths.front(), QStringLiteral("/app/index.html")) << "the browser may ask for an icon after it";

    dialog.webPage()->runJavaScript(QStringLiteral("document.getElementById('away').click();"));
    ASSERT_TRUE(waitFor([&] { return dialog.webPage()->refusedNavigations() >= 1; }, 10000));
    dialog.webView()->load(foreign.url(QStringLiteral("/typed")));
    ASSERT_TRUE(waitFor([&] { return dialog.webPage()->refusedNavigations() >= 2; }, 10000));
    // A window the page asks for is never opened (window.open gives null),
    // so nothing is left that could ask the other host for anything.
    bool answered = false;
    QVariant refused;
    dialog.webPage()->runJavaScript(
        QStringLiteral("window.open('%1') === null;").arg(foreign.url(QStringLiteral("/window")).toString()),
        [&](const QVariant& result) {
            refused = result;
            answered = true;
        });
    ASSERT_TRUE(waitFor([&] { return answered; }, 10000)) << "the page answered";
    EXPECT_TRUE(refused.toBool()) << "window.open gave a window";
    EXPECT_TRUE(foreign.paths.empty()) << "nothing reached the other host";
    EXPECT_EQ(dialog.webView()->url(), web.url());

    dialog.webPage()->runJavaScript(QStringLiteral("location.href = '/app/export.csv';"));
    EXPECT_TRUE(waitFor([&] { return dialog.webPage()->refusedDownloads() == 1; }, 10000)) << "a download of the origin";
    EXPECT_EQ(dialog.webView()->url(), web.url());
}

// A page of the service tries every kind of request it can make to a server
// on another loopback address: elements, fetch, XMLHttpRequest, an event
// stream, WebSockets (also through the constructor its instances name) and
// a fetch from a worker; then it asks its own origin for a "done" marker
// carrying how each try ended. Every try fails and nothing reaches the
// other address, while the page's own requests, its worker and its
// WebSocket to the service's host and port go through.
TEST_F(WebViewFixture, RequestsForAnotherOriginNeverLeaveTheView)
{
    LoopbackWebServer foreign;
    const QString other = foreign.url(QString()).toString();
    const QString otherSocket = QString(other).replace(QLatin1String("http:"), QLatin1String("ws:"));
    const QString ownSocket = web.url(QStringLiteral("/app/socket")).toString().replace(QLatin1String("http:"),
                                                                                      QLatin1String("ws:"));
    const QString probe = QStringLiteral(R"(<html><head><title>Probe</title></head><body><script>
const other = '%1';
const results = {};
const tries = [];
function attempt(name, start) {
  tries.push(new Promise(resolve => start(outcome => { results[name] = outcome; resolve(); })));
}
function element(name, tag, property, url, extra) {
  attempt(name, done => {
    const node = document.createElement(tag);
    Object.assign(node, extra || {});
    node.onload = () => done('loaded');
    node.onerror = () => done('error');
    node[property] = url;
    document.head.appendChild(node);
  });
}
function socket(name, url, scope) {
  attempt(name, done => {
    try {
      const ws = new (scope || window).WebSocket(url);
      ws.onopen = () => { done('open'); ws.close(); };
      ws.onerror = () => done('error');
    } catch (error) {
      done('error');
    }
  });
}
element('image', 'img', 'src', other + '/image.png');
element('script', 'script', 'src', other + '/script.js');
element('style', 'link', 'href', other + '/style.css', {rel: 'stylesheet'});
attempt('fetch', done => fetch(other + '/fetch', {mode: 'no-cors'}).then(() => done('loaded'), () => done('error')));
attempt('xhr', done => {
  const request = new XMLHttpRequest();
  request.onload = () => done('loaded');
  request.onerror = () => done('error');
  request.open('GET', other + '/xhr');
  request.send();
});
attempt('eventsource', done => {
  const source = new EventSource(other + '/events');
  source.onopen = () => { done('open'); source.close(); };
  source.onerror = () => { done('error'); source.close(); };
});
socket('websocket', '%2/socket');
socket('constructor socket', '%2/constructor-socket', {WebSocket: WebSocket.prototype.constructor});
attempt('worker', done => {
  const worker = new Worker('/app/worker.js');
  worker.onmessage = message => done(message.data);
  worker.onerror = () => done('no worker');
  worker.postMessage(other + '/worker');
});
attempt('own', done => fetch('/app/own.txt').then(response => response.text()).then(done, () => done('error')));
socket('own socket', '%3');
Promise.all(tries).then(() => fetch('/app/done?' + encodeURIComponent(JSON.stringify(results))));
</script></body></html>)")
                              .arg(other, otherSocket, ownSocket);
    web.files[QStringLiteral("/app/probe.html")] = {"text/html", probe.toUtf8()};
    web.files[QStringLiteral("/app/worker.js")] = {
        "text/javascript", "onmessage = message => fetch(message.data, {mode: 'no-cors'})"
                           ".then(() => postMessage('loaded'), () => postMessage('error'));"};
    web.files[QStringLiteral("/app/own.txt")] = {"text/plain", "own"};

    DialogWebView dialog(nullptr, monitoring, *rig.facade);
    const QJsonObject results = outcomesOf(dialog, QStringLiteral("/app/probe.html"));
    for (const char* name :
         {"image", "script", "style", "fetch", "xhr", "eventsource", "websocket", "constructor socket", "worker"})
        EXPECT_EQ(results.value(QLatin1String(name)).toString().toStdString(), "error") << name;
    EXPECT_EQ(results.value(QStringLiteral("own")).toString().toStdString(), "own");
    EXPECT_TRUE(web.requested(QStringLiteral("/app/worker.js")));
    EXPECT_TRUE(web.requested(QStringLiteral("/app/socket"))) << "the service's own WebSocket";
    expectUnreached(foreign);
    // The HTTP tries were stopped by the request guard; the WebSockets,
    // which the engine shows no request guard, by the monitoring proxy.
    EXPECT_GE(dialog.webPage()->blockedRequests(), 7);
}

// A page of the service opens WebSockets from every context a page script
// can build beyond its own frame: a dedicated worker, a worker started by a
// worker, a shared worker, workers made from a blob: and a data: URL, and a
// blank iframe the script adds. Each context first opens a WebSocket to the
// service (which shows the context ran and the service stays reachable),
// then one to a server on another loopback address, which hears nothing.
TEST_F(WebViewFixture, WebSocketsFromWorkersAndFramesNeverLeaveTheView)
{
    LoopbackWebServer foreign;
    const auto socketUrl = [](const QUrl& url) {
        return url.toString().replace(QLatin1String("http:"), QLatin1String("ws:"));
    };
    // The sockets a context tries, in order, and how each ended.
    const QByteArray sockets = R"(
function tryOpen(url, Socket) {
  return new Promise(resolve => {
    try {
      const ws = new (Socket || WebSocket)(url);
      ws.onopen = () => { ws.close(); resolve('open'); };
      ws.onerror = () => resolve('error');
    } catch (error) {
      resolve('refused');
    }
  });
}
async function run(urls, Socket) {
  const outcomes = [];
  for (const url of urls)
    outcomes.push(await tryOpen(url, Socket));
  return outcomes;
}
)";
    web.files[QStringLiteral("/app/socket-worker.js")] = {
        "text/javascript",
        sockets + "onmessage = message => run(message.data).then(outcomes => postMessage(outcomes));"};
    web.files[QStringLiteral("/app/nesting-worker.js")] = {
        "text/javascript", "const inner = new Worker('/app/socket-worker.js');"
                           "inner.onmessage = message => postMessage(message.data);"
                           "onmessage = message => inner.postMessage(message.data);"};
    web.files[QStringLiteral("/app/shared-worker.js")] = {
        "text/javascript", sockets + "onconnect = connection => { const port = connection.ports[0];"
                                     "port.onmessage = message => run(message.data).then(outcomes => "
                                     "port.postMessage(outcomes)); };"};
    const QString page = QStringLiteral(R"(<html><head><title>Routes</title></head><body><script>
const own = '%1', other = '%2', sockets = %3;
eval(sockets);
const results = {};
function urls(route) { return [own + '/' + route, other + '/' + route]; }
function viaWorker(route, worker) {
  return new Promise(resolve => {
    worker.onmessage = message => resolve(message.data);
    worker.onerror = () => resolve(['no worker']);
    worker.postMessage(urls(route));
  });
}
const routes = {
  dedicated: () => viaWorker('dedicated', new Worker('/app/socket-worker.js')),
  nested: () => viaWorker('nested', new Worker('/app/nesting-worker.js')),
  shared: () => new Promise(resolve => {
    const worker = new SharedWorker('/app/shared-worker.js');
    worker.port.onmessage = message => resolve(message.data);
    worker.onerror = () => resolve(['no worker']);
    worker.port.postMessage(urls('shared'));
  }),
  blob: () => viaWorker('blob', new Worker(URL.createObjectURL(new Blob(
      [sockets + 'onmessage = message => run(message.data).then(outcomes => postMessage(outcomes));'],
      {type: 'text/javascript'})))),
  data: () => viaWorker('data', new Worker('data:text/javascript,' + encodeURIComponent(
      sockets + 'onmessage = message => run(message.data).then(outcomes => postMessage(outcomes));'))),
  iframe: () => {
    const frame = document.createElement('iframe');
    document.body.appendChild(frame);
    return run(urls('iframe'), frame.contentWindow.WebSocket);
  },
};
Promise.all(Object.keys(routes).map(route => {
  let started;
  try {
    started = routes[route]();
  } catch (error) {
    started = Promise.resolve(['not started: ' + error]);
  }
  return started.then(outcomes => { results[route] = outcomes; });
})).then(() => fetch('/app/done?' + encodeURIComponent(JSON.stringify(results))));
</script></body></html>)")
                             .arg(socketUrl(web.url(QStringLiteral("/app/own"))),
                                  socketUrl(foreign.url(QStringLiteral("/foreign"))),
                                  QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromUtf8(sockets)})
                                                        .toJson(QJsonDocument::Compact))
                                          .mid(1)
                                          .chopped(1));
    web.files[QStringLiteral("/app/routes.html")] = {"text/html", page.toUtf8()};

    DialogWebView dialog(nullptr, monitoring, *rig.facade);
    const int refusedBefore = MonitoringProxy::instance().refusedConnections();
    const QJsonObject results = outcomesOf(dialog, QStringLiteral("/app/routes.html"));

    for (const char* route : {"dedicated", "nested", "shared", "blob", "data", "iframe"}) {
        SCOPED_TRACE(route);
        const QJsonArray outcomes = results.value(QLatin1String(route)).toArray();
        ASSERT_EQ(outcomes.size(), 2) << QJsonDocument(outcomes).toJson().toStdString();
        EXPECT_TRUE(web.requested(QStringLiteral("/app/own/%1").arg(QLatin1String(route))))
            << "the context's WebSocket to the service";
        EXPECT_NE(outcomes.at(1).toString(), QStringLiteral("open"));
    }
    expectUnreached(foreign);
    EXPECT_EQ(MonitoringProxy::instance().refusedConnections() - refusedBefore, 6) << "the proxy refused each route";
}

// A page of the service opens a peer connection whose STUN and TURN servers
// (over UDP and over TCP) are on another loopback address, and gives it a
// remote candidate there: the engine sends no UDP that is not proxied, and
// its TCP goes through the proxy, which refuses that address. So neither
// the address's UDP port nor its TCP port hears anything, whatever
// switches the engine's flags held (CTest runs this again with switches
// that loosen the engine's WebRTC handling) and whatever network the
// machine has (CTest runs it again where there is only loopback). The
// page's own marker shows the connection was made; it goes out when the
// gathering of candidates ends, or after a few seconds of the page's own
// when it has not (where only loopback is up, it may never end), with
// what was gathered by then.
TEST_F(WebViewFixture, PeerConnectionsSendNothingAroundTheProxy)
{
    const QHostAddress elsewhere(QString::fromStdString(randomLoopbackAddress()));
    QUdpSocket stun;
    ASSERT_TRUE(stun.bind(elsewhere, 0));
    QTcpServer turn;
    ASSERT_TRUE(turn.listen(elsewhere, 0));
    const QString page = QStringLiteral(R"(<html><head><title>Peer</title></head><body><script>
const host = '%1', udp = %2, tcp = %3, limit = %4;
const results = {candidates: []};
(async () => {
  try {
    const config = {iceServers: [{urls: 'stun:' + host + ':' + udp},
                                 {urls: ['turn:' + host + ':' + udp + '?transport=udp',
                                         'turn:' + host + ':' + tcp + '?transport=tcp'],
                                  username: 'kiosk', credential: 'kiosk'}]};
    const local = new RTCPeerConnection(config), remote = new RTCPeerConnection(config);
    local.onicecandidate = event => { if (event.candidate) results.candidates.push(event.candidate.candidate); };
    const gathered = new Promise(resolve => {
      local.onicegatheringstatechange = () => { if (local.iceGatheringState === 'complete') resolve(); };
      setTimeout(resolve, limit);
    });
    local.createDataChannel('probe');
    await local.setLocalDescription(await local.createOffer());
    await remote.setRemoteDescription(local.localDescription);
    await remote.setLocalDescription(await remote.createAnswer());
    await local.setRemoteDescription(remote.localDescription);
    await local.addIceCandidate({candidate: 'candidate:1 1 udp 2122260223 ' + host + ' ' + udp + ' typ host',
                                 sdpMid: local.localDescription.sdp.match(/a=mid:(\S+)/)[1]});
    results.described = true;
    await gathered;
    results.gathering = local.iceGatheringState;
    local.close();
    remote.close();
  } catch (error) {
    results.error = String(error);
  }
  fetch('/app/done?' + encodeURIComponent(JSON.stringify(results)));
})();
</script></body></html>)")
                             .arg(elsewhere.toString())
                             .arg(stun.localPort())
                             .arg(turn.serverPort())
                             .arg(5000);
    web.files[QStringLiteral("/app/peer.html")] = {"text/html", page.toUtf8()};

    DialogWebView dialog(nullptr, monitoring, *rig.facade);
    const QJsonObject results = outcomesOf(dialog, QStringLiteral("/app/peer.html"));
    EXPECT_TRUE(results.value(QStringLiteral("error")).isUndefined())
        << results.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_TRUE(results.value(QStringLiteral("described")).toBool()) << "the offer, answer and candidate were taken";
    // Gathering began; whether it ended within the page's limit depends on
    // the machine's network, and is shown.
    const QString gathering = results.value(QStringLiteral("gathering")).toString();
    EXPECT_TRUE(gathering == QLatin1String("complete") || gathering == QLatin1String("gathering"))
        << gathering.toStdString();
    const QByteArray candidates = QJsonDocument(results.value(QStringLiteral("candidates")).toArray()).toJson(QJsonDocument::Compact);
    EXPECT_EQ(candidates.toStdString(), "[]") << "no local address, and no relay (the proxy refuses its server)";
    RecordProperty("gathering", gathering.toStdString());
    std::cout << "Candidate gathering: " << gathering.toStdString() << ", candidates: " << candidates.toStdString() << '\n';
    // What was sent there arrived before the page's marker went out.
    int datagrams = 0;
    while (stun.hasPendingDatagrams()) {
        stun.receiveDatagram();
        ++datagrams;
    }
    EXPECT_EQ(datagrams, 0) << "datagrams to " << elsewhere.toString().toStdString() << "; candidates: "
                            << candidates.toStdString();
    EXPECT_FALSE(turn.hasPendingConnections() || turn.waitForNewConnection(0)) << "a TCP connection to that address";
}

// Escape closes the monitoring view as it closes every dialog, pressed and
// released in it: over the service's page, which holds the keyboard, and
// over "Loading..." once the service's connection is lost.
TEST_F(WebViewFixture, EscapeClosesTheViewLikeEveryDialog)
{
    DialogWebView dialog(nullptr, monitoring, *rig.facade);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.prepareUrl(web.url());
    dialog.show();
    ASSERT_TRUE(loaded(dialog));
    ASSERT_TRUE(waitFor([&] { return dialog.pages()->currentIndex() == DialogWebView::WebPage; }));
    dialog.activateWindow();
    dialog.webView()->setFocus(Qt::OtherFocusReason);
    QWidget* page = dialog.webView()->focusProxy() ? dialog.webView()->focusProxy() : dialog.webView();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == page; })) << "the page holds the keyboard";
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return dialog.isHidden(); }, 10000)) << "Escape over the page";
    EXPECT_EQ(rejected.count(), 1);

    DialogWebView loading(nullptr, monitoring, *rig.facade);
    loading.prepareUrl(web.url());
    loading.show();
    loading.becameOffline();
    ASSERT_EQ(loading.pages()->currentIndex(), DialogWebView::OfflinePage);
    loading.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &loading; }));
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &loading;
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return loading.isHidden(); }, 10000)) << "Escape over \"Loading...\"";
}

TEST_F(WebViewFixture, ShowsLoadingUntilTheServiceIsConnected)
{
    service.stop();
    DialogWebView dialog(nullptr, monitoring, *rig.facade);
    dialog.prepareUrl(web.url());
    EXPECT_EQ(dialog.pages()->currentIndex(), DialogWebView::OfflinePage);
    EXPECT_EQ(dialog.offlineLabel()->text(), QStringLiteral("Loading..."));
    EXPECT_TRUE(web.paths.empty());
    dialog.becameOnline();
    ASSERT_TRUE(waitFor([&] { return !web.paths.empty(); }));
    dialog.becameOffline();
    EXPECT_EQ(dialog.pages()->currentIndex(), DialogWebView::OfflinePage);
}

// The monitoring view's title bar, which holds its close button, names
// what it shows, while the service is away as while its page shows.
TEST_F(WebViewFixture, TheTitleBarNamesTheMonitoringView)
{
    service.stop();
    DialogWebView dialog(nullptr, monitoring, *rig.facade);
    dialog.prepareUrl(web.url());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.pages()->currentIndex(), DialogWebView::OfflinePage);
    DialogLooks::expectTitled(dialog);
    EXPECT_EQ(dialog.titleBar()->title(), QStringLiteral("System Monitor"));
}

TEST(WebView, ZoomFitsLandscapeScreensNarrowerThanTheContent)
{
    EXPECT_NEAR(DialogWebView::zoomFactorFor(QSize(1366, 768), 1.0), 1366 / 1800.0, 1e-9);
    EXPECT_DOUBLE_EQ(DialogWebView::zoomFactorFor(QSize(1920, 1080), 1.0), 1.0);
    EXPECT_DOUBLE_EQ(DialogWebView::zoomFactorFor(QSize(768, 1366), 1.0), 1.0);
}

TEST(WebView, RequestsStayOnTheServiceOrigin)
{
    const QUrl service(QStringLiteral("http://10.0.0.5:50081/app/index.html"));
    const struct
    {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://10.0.0.5:50081/app/detail?x=1#y", true},
        {"ws://10.0.0.5:50081/", true},
        {"wss://10.0.0.5:50081/", false},
        {"https://10.0.0.5:50081/", false},
        {"http://10.0.0.5:50082/", false},
        {"http://10.0.0.5/", false},
        {"http://10.0.0.6:50081/", false},
        {"ws://10.0.0.6:50081/", false},
        {"ftp://10.0.0.5:50081/", false},
        {"file:///etc/passwd", false},
        {"data:image/png;base64,AAAA", true},
        {"about:blank", true},
        {"about:config", false},
        {"blob:http://10.0.0.5:50081/0e4b-11", true},
        {"blob:http://10.0.0.6:50081/0e4b-11", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonitoringRequestGuard::isSameOrigin(service, QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
    // Default ports count as written out.
    EXPECT_TRUE(MonitoringRequestGuard::isSameOrigin(QUrl(QStringLiteral("http://monitor/")),
                                                     QUrl(QStringLiteral("ws://monitor:80/"))));
    EXPECT_TRUE(MonitoringRequestGuard::isSameOrigin(QUrl(QStringLiteral("https://monitor/")),
                                                     QUrl(QStringLiteral("wss://monitor:443/"))));
    // Before the origin is known nothing is allowed.
    MonitoringRequestGuard guard;
    EXPECT_FALSE(guard.allows(service));
    EXPECT_FALSE(guard.allows(QUrl(QStringLiteral("data:text/plain,x"))));
    guard.setOrigin(service);
    EXPECT_TRUE(guard.allows(service));
}

TEST(WebView, PageAcceptsOnlyItsOrigin)
{
    MonitoringWebPage page;
    page.setAllowedOrigin(QUrl(QStringLiteral("http://10.0.0.5:50081/app/index.html")));
    EXPECT_TRUE(page.isAllowed(QUrl(QStringLiteral("http://10.0.0.5:50081/app/detail#x"))));
    EXPECT_FALSE(page.isAllowed(QUrl(QStringLiteral("http://10.0.0.5:50082/app/index.html"))));
    EXPECT_FALSE(page.isAllowed(QUrl(QStringLiteral("https://10.0.0.5:50081/app/index.html"))));
    EXPECT_FALSE(page.isAllowed(QUrl(QStringLiteral("http://10.0.0.6:50081/app/index.html"))));
    EXPECT_FALSE(page.isAllowed(QUrl(QStringLiteral("file:///etc/passwd"))));
}

// The page opens its origin in the program's proxy (for WebSockets the
// proxy is the only fence, and it lets nothing through to an origin no page
// holds), and withdraws it when it moves to another address and when it
// closes: its tunnels to the origin it left end then.
TEST(WebView, PageHoldsItsOriginOpenInTheProxyWhileItShowsIt)
{
    MonitoringProxy& proxy = MonitoringProxy::instance();
    QTcpServer first;
    QTcpServer second;
    for (QTcpServer* server : {&first, &second})
        ASSERT_TRUE(server->listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0));
    const auto allowed = [&](const QTcpServer& server) {
        return proxy.allows(server.serverAddress().toString(), server.serverPort());
    };

    auto page = std::make_unique<MonitoringWebPage>();
    EXPECT_FALSE(allowed(first));
    page->setAllowedOrigin(ProxyTest::urlOf(first));
    EXPECT_TRUE(allowed(first)) << "the page's origin";
    QTcpSocket firstTunnel;
    ASSERT_TRUE(ProxyTest::openTunnel(firstTunnel, proxy.port(), first));
    QPointer<QTcpSocket> firstUpstream = ProxyTest::acceptTunnel(first);
    ASSERT_TRUE(firstUpstream);
    // The same origin again (another path) keeps the tunnel.
    page->setAllowedOrigin(ProxyTest::urlOf(first).resolved(QUrl(QStringLiteral("/app/detail.html"))));
    EXPECT_TRUE(ProxyTest::passes(firstTunnel, *firstUpstream, "the same origin"));

    page->setAllowedOrigin(ProxyTest::urlOf(second));
    EXPECT_FALSE(allowed(first)) << "the origin the page left";
    EXPECT_TRUE(allowed(second)) << "the origin it moved to";
    EXPECT_TRUE(ProxyTest::closedByPeer(firstTunnel)) << "the tunnel to the origin it left";
    QTcpSocket secondTunnel;
    ASSERT_TRUE(ProxyTest::openTunnel(secondTunnel, proxy.port(), second));

    page.reset();
    EXPECT_FALSE(allowed(second)) << "the origin of the closed page";
    EXPECT_TRUE(ProxyTest::closedByPeer(secondTunnel)) << "the tunnel of the closed page";
}

} // namespace
