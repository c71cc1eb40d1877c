#include "View/Dialogs/DialogWebView.h"
#include "View/Monitoring/MonitoringWebPage.h"
#include "View/Monitoring/QZMSClient.h"
#include "View/Monitoring/QZMSClientFacade.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/MonitoringSupport.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

// A small HTTP responder on a random loopback address: it serves the
// monitoring web page at "/app/index.html" (with a link to `linkTarget`)
// and a file to download at "/app/export.csv", and records every request
// path.
class LoopbackWebServer
{
public:
    LoopbackWebServer()
    {
        m_server.listen(QHostAddress(QString::fromStdString(randomLoopbackAddress())), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { answer(socket); });
        });
    }

    QUrl url(const QString& path = QStringLiteral("/app/index.html")) const
    {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(m_server.serverAddress().toString()).arg(m_server.serverPort()).arg(path));
    }

    QString linkTarget;
    std::vector<QString> paths;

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
        const bool page = path == QLatin1String("/app/index.html");
        const QByteArray body = page ? QStringLiteral("<html><head><title>System Monitor</title></head><body>"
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
    dialog.webPage()->runJavaScript(QStringLiteral("window.open('%1');").arg(foreign.url(QStringLiteral("/window")).toString()));
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(foreign.paths.empty()) << "nothing reached the other host";
    EXPECT_EQ(dialog.webView()->url(), web.url());

    dialog.webPage()->runJavaScript(QStringLiteral("location.href = '/app/export.csv';"));
    EXPECT_TRUE(waitFor([&] { return dialog.webPage()->refusedDownloads() == 1; }, 10000)) << "a download of the origin";
    EXPECT_EQ(dialog.webView()->url(), web.url());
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

TEST(WebView, ZoomFitsLandscapeScreensNarrowerThanTheContent)
{
    EXPECT_NEAR(DialogWebView::zoomFactorFor(QSize(1366, 768), 1.0), 1366 / 1800.0, 1e-9);
    EXPECT_DOUBLE_EQ(DialogWebView::zoomFactorFor(QSize(1920, 1080), 1.0), 1.0);
    EXPECT_DOUBLE_EQ(DialogWebView::zoomFactorFor(QSize(768, 1366), 1.0), 1.0);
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

} // namespace
