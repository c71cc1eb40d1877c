// The system-monitor tile against a monitoring service on loopback: the
// status word and colour its messages give, the web page a touch opens, the
// error box of a machine without the graphics for it, and end to end against
// devsim's monitoring service.

#include "Model/PropertyKeys.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Monitoring/DialogWebView.h"
#include "View/Monitoring/MonitoringWebPage.h"
#include "View/Monitoring/QZMSClientFacade.h"
#include "View/Utility/System/MonitoringAddress.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextWork.h"
#include "View/Widgets/SystemMonitor.h"
#include "View/Widgets/SystemMonitorControl.h"
#include "View/Widgets/SystemMonitorFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Dialogs/MonitoringSupport.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/MonitoringService.h"

#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

// shows() appends the status suffix to this, so the checks compare resource ids and do not depend
// on the translated word.
const char* const idPrefix = "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_";

// The project's monitoring settings point at a service on another PC.
class MonitoringLink : public FacadeLink
{
public:
    // The URL is asked for again at each call and not stored, so address and port follow the
    // service as it is at that moment.
    MonitoringLink(ControllerFacade& facade, std::function<QUrl()> serviceUrl)
        : FacadeLink(facade)
        , m_serviceUrl(std::move(serviceUrl))
    {
    }
    std::string monitoringServiceDestinationText() const override
    {
        // Naming another PC as the destination makes the address and port below the ones that
        // count.
        return "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC";
    }
    std::string monitoringServiceIPAddress() const override { return m_serviceUrl().host().toStdString(); }
    int monitoringServicePortNo() const override { return m_serviceUrl().port(); }

private:
    std::function<QUrl()> m_serviceUrl;
};

// Puts one tile on a fixed-size view and connects it to a fake service through a real client. The
// client and the graphics check are installed globally, so the constructor sets them and the
// destructor has to take them back.
class SystemMonitorFixture : public ::testing::Test
{
protected:
    // The interval of 60000 keeps polls out of these tests, which get a new status from a
    // broadcast or a direct call. The devsim test uses 100, because there it waits for the next
    // poll.
    SystemMonitorFixture()
        : monitoring(*rig.facade, [this] { return service.webUrl(); }, 60000)
    {
        QZMSClientFacade::setCurrent(&monitoring);
        // The check reads the member when it is called, so a test can still change it after the
        // fixture is built.
        SystemMonitorControl::setGraphicsCheck([this] { return graphicsSuffice; });
        view.setFixedSize(400, 300);
        view.setSceneRect(0, 0, 400, 300);
    }
    ~SystemMonitorFixture() override
    {
        // The tile goes first, while its client is still current. Then the two global settings are
        // cleared, since they refer to members of this fixture.
        tile.reset();
        SystemMonitorControl::setGraphicsCheck({});
        QZMSClientFacade::setCurrent(nullptr);
    }

    void placeTile(bool operate = true, const std::string& effect = "ID_RESSTR_LISTS_EFFECT_NONE",
                   const std::string& caption = {})
    {
        DictionaryType p = SystemMonitorFactory::instance().defaultProperties(0);
        p.set(WIDGET_APPEARANCE_EFFECTTYPE, 0, effect);
        if (!caption.empty()) {
            p.set(WIDGET_LABEL_VISIBLE, 0, true);
            p.set(WIDGET_LABEL_TEXT, 0, caption);
        }
        // The tile covers x from 100 to 260 and y from 100 to 180 in the scene. Its centre is
        // therefore (180, 140), the point that touch() clicks.
        p.set(WIDGET_APPEARANCE_POSITIONX, 0, 100);
        p.set(WIDGET_APPEARANCE_POSITIONY, 0, 100);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 160);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 80);
        tile.reset(dynamic_cast<SystemMonitor*>(createWidget(p, operate).release()));
        ASSERT_TRUE(tile);
        // The scene takes the item over while the unique_ptr also holds it. This works because
        // deleting an item removes it from its scene, as long as the tile goes before the scene.
        scene.addItem(tile.get());
        view.show();
    }

    bool shows(const char* status) const
    {
        return tile->statusTextId() == QString::fromLatin1(idPrefix) + QString::fromLatin1(status);
    }

    // The click is sent to the viewport, so the scene point is first converted to viewport
    // coordinates.
    void touch() { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(180, 140))); }

    // The order of the members matters: the link and the client use the rig's facade, and the URL
    // functions ask the service, so both have to be built earlier and destroyed later.
    FacadeRig rig;
    FakeMonitoringService service;
    MonitoringLink link {*rig.facade, [this] { return service.webUrl(); }};
    QZMSClientFacade monitoring;
    bool graphicsSuffice = true;
    QGraphicsScene scene;
    QGraphicsView view {&scene};
    // Declared after the scene, so it is destroyed before it.
    std::unique_ptr<SystemMonitor> tile;
};

// Goes through the tile's states in order: offline, connected without a status, each status the
// service can send, and offline again.
TEST_F(SystemMonitorFixture, TheStatusWordAndColourFollowTheServicesMessages)
{
    placeTile();
    EXPECT_TRUE(shows("STATUSOFFLINE")) << "offline until the client reports";
    EXPECT_EQ(tile->statusColor(), QColor(153, 153, 153));
    EXPECT_TRUE(tile->isSubscribed());
    ASSERT_TRUE(waitFor([&] { return monitoring.isConnected(); }));
    EXPECT_TRUE(shows("STATUSUNKNOWN")) << "connecting until the first status";
    EXPECT_EQ(Common::tr(tile->statusTextId()), QStringLiteral("Connecting"));

    struct Row
    {
        const char* data;
        const char* status;
        const char* word;
        QColor colour;
    };
    // The data is placed in the message as it stands, quotes included. A number without a meaning,
    // such as 9, and empty data both fall back to the unknown state.
    const Row rows[] = {
        {"\"1\"", "STATUSWARNING", "Warning", {252, 238, 33}}, {"\"0\"", "STATUSNORMAL", "OK", {34, 181, 115}},
        {"\"2\"", "STATUSERROR", "Error", {251, 176, 59}},      {"\"3\"", "STATUSFAULT", "Fault", {249, 128, 128}},
        {"\"9\"", "STATUSUNKNOWN", "Connecting", {153, 153, 153}},
        {"", "STATUSUNKNOWN", "Connecting", {153, 153, 153}},
    };
    for (const Row& row : rows) {
        // Sets a known status before each message. The last two rows expect the same result, so
        // without this the last one would pass before its message arrived.
        tile->systemOverallStatusChanged(QZCentre::Normal);
        service.broadcast(statusAnswer(QString::fromLatin1(row.data)));
        EXPECT_TRUE(waitFor([&] { return shows(row.status); })) << row.data;
        EXPECT_EQ(tile->statusColor(), row.colour) << row.data;
        EXPECT_EQ(tile->statusWord(), QString::fromLatin1(row.word));
    }
    // Stopping comes before closing, so that a client that has lost its connection finds no
    // service to return to.
    service.stop();
    service.closeConnections();
    EXPECT_TRUE(waitFor([&] { return shows("STATUSOFFLINE"); })) << "the service went away";
}

// A new status changes the tile's word and colour only: its caption, however
// long, is not measured or laid out again.
TEST_F(SystemMonitorFixture, AStatusLaysOutTheWordAlone)
{
    std::string caption;
    // The sentence has 45 characters, so the loop ends after 223 rounds with 10035 characters.
    while (caption.size() < 10000)
        caption += "Stage left microphone feed for the main hall ";
    placeTile(true, "ID_RESSTR_LISTS_EFFECT_NONE", caption);
    // The first paint measures and lays out the caption, so it has to happen before the counts are
    // taken. repaint() paints at once, while update() would only schedule it.
    view.viewport()->repaint();
    // This has to be a copy, because the totals keep growing. The later one can be a reference, as
    // it is read straight away.
    const TextWork::Totals before = TextWork::totals();
    tile->systemOverallStatusChanged(QZCentre::Warning);
    view.viewport()->repaint();
    EXPECT_EQ(tile->statusWord(), QStringLiteral("Warning"));
    const TextWork::Totals& after = TextWork::totals();
    // The limit is the 7 characters of the new word, far below the caption's 10035.
    EXPECT_LE(after.measuredCharacters - before.measuredCharacters, qint64(QStringLiteral("Warning").size()));
    EXPECT_LE(after.laidOutCharacters - before.laidOutCharacters, qint64(QStringLiteral("Warning").size()));
}

TEST_F(SystemMonitorFixture, ATileOnACanvasNeverSubscribes)
{
    // Without operation the tile has no control and does not register with the client.
    placeTile(false);
    EXPECT_FALSE(tile->isSubscribed());
    EXPECT_EQ(monitoring.subscriberCount(), 0u);
    EXPECT_EQ(tile->widgetControl(), nullptr);
}

// A press hides the tile's shadow and shows the pressed look; the shadow
// shows while the held pointer is outside the tile and again at the
// release.
TEST_F(SystemMonitorFixture, PressingTheTileHidesItsShadowUntilThePointerLeavesOrLetsGo)
{
    placeTile(true, "ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT");
    QGraphicsEffect* shadow = tile->graphicsEffect();
    ASSERT_NE(shadow, nullptr);
    // A move with the left button held (QTest's own move carries no button).
    const auto holdAt = [&](const QPointF& scenePoint) {
        const QPoint point = view.mapFromScene(scenePoint);
        // A move event names no button as its cause and reports the held one separately in its
        // button state. sendEvent delivers it before returning, so the shadow can be checked on
        // the next line.
        QMouseEvent move(QEvent::MouseMove, point, view.viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
        return shadow->isEnabled();
    };
    const auto touchState = [&] { return anyCastStringOrEmpty(tile->value(WIDGET_BUTTONSTATE)); };
    EXPECT_TRUE(shadow->isEnabled());
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(180, 140)));
    EXPECT_FALSE(shadow->isEnabled()) << "pressed";
    EXPECT_EQ(touchState(), "OffPressed");
    // (350, 250) lies outside the tile, which ends at x 260 and y 180, while (200, 150) lies
    // inside.
    EXPECT_TRUE(holdAt({350, 250})) << "held outside";
    EXPECT_FALSE(holdAt({200, 150})) << "held inside again";
    EXPECT_TRUE(holdAt({350, 250})) << "held outside again";
    // Released outside: no touch, so nothing opens.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(350, 250)));
    EXPECT_TRUE(shadow->isEnabled()) << "released";
    EXPECT_EQ(touchState(), "OffReleased");
}

TEST_F(SystemMonitorFixture, ATouchOpensTheServicesPageInTheWebView)
{
    // Set before the tile is placed, so that the client's first request already gets a normal
    // status.
    service.answer = [](const QString&) { return std::vector<QString>{statusAnswer(QStringLiteral("\"0\""))}; };
    placeTile();
    ASSERT_TRUE(waitFor([&] { return monitoring.isConnected(); }));
    QUrl requested;
    bool opened = false;
    // The handler is registered before the touch that opens the dialog. It also closes the dialog,
    // and the flag shows that it ran at all.
    onNextDialog<DialogWebView>([&](DialogWebView& dialog) {
        opened = true;
        requested = dialog.webPage()->requestedUrl();
        dialog.reject();
    });
    touch();
    EXPECT_TRUE(opened);
    EXPECT_EQ(requested, service.webUrl());
}

TEST_F(SystemMonitorFixture, WithoutTheServiceTheWebViewShowsItsOfflinePage)
{
    // Stopped before the tile is placed, so the client has nothing to connect to.
    service.stop();
    placeTile();
    // -1 is no page of the dialog, so the check fails if the handler never runs.
    int page = -1;
    QString offlineText;
    onNextDialog<DialogWebView>([&](DialogWebView& dialog) {
        page = dialog.pages()->currentIndex();
        offlineText = dialog.offlineLabel()->text();
        dialog.reject();
    });
    touch();
    EXPECT_EQ(page, DialogWebView::OfflinePage);
    EXPECT_EQ(offlineText, QStringLiteral("Loading..."));
}

TEST_F(SystemMonitorFixture, WithoutTheGraphicsATouchShowsTheErrorBox)
{
    graphicsSuffice = false;
    placeTile();
    QString text;
    // Waits for the message box and not for the web view, since the check fails before the page
    // would be opened.
    onNextDialog<CustomMessageBox>([&](CustomMessageBox& box) {
        text = box.textLabel()->text();
        box.reject();
    });
    touch();
    EXPECT_EQ(text, QStringLiteral("This PC does not meet the minimum requirements for running this feature."));
}

TEST_F(SystemMonitorFixture, AControlWithATileOnNoSceneOpensAParentlessDialog)
{
    placeTile();
    // Removing an item hands it back to the caller. The unique_ptr still holds it, so the tile
    // stays usable without a scene or view.
    scene.removeItem(tile.get());
    SystemMonitorControl control(tile.get());
    // A non-null start value that is never dereferenced: only the handler can turn it into the
    // expected null.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    onNextDialog<DialogWebView>([&](DialogWebView& dialog) {
        parent = dialog.parentWidget();
        dialog.reject();
    });
    control.pressed();
    EXPECT_EQ(parent, nullptr);
}

// devsim's monitoring service, the real client and the real web view.
TEST(SystemMonitorOnDevsim, TheTileShowsTheSimulatedStatusAndOpensItsPage)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    // Port 0 lets the system pick a free port, so the URL can be read only after the service has
    // started.
    options.port = 0;
    options.protocol = devsim::SimulatorProtocol::Monitoring;
    options.monitoringStatus = 1;
    devsim::MonitoringService service(options);
    ASSERT_TRUE(service.start()) << service.lastError();
    const QUrl url(QString::fromStdString(service.webUrl()));

    FacadeRig rig;
    MonitoringLink link(*rig.facade, [url] { return url; });
    // The client gets its address from the project's settings through Common::monitoringWebUrl,
    // which is why the link above reports the simulator's URL.
    QZMSClientFacade monitoring(*rig.facade, &Common::monitoringWebUrl, 100);
    QZMSClientFacade::setCurrent(&monitoring);
    SystemMonitorControl::setGraphicsCheck([] { return true; });
    {
        // The inner block ends the tile, the view and the scene before the client is taken out of
        // use below.
        QGraphicsScene scene;
        QGraphicsView view(&scene);
        view.setFixedSize(400, 300);
        view.setSceneRect(0, 0, 400, 300);
        DictionaryType p = SystemMonitorFactory::instance().defaultProperties(0);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 200);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 100);
        std::unique_ptr<SystemMonitor> tile(dynamic_cast<SystemMonitor*>(createWidget(p, true).release()));
        scene.addItem(tile.get());
        view.show();
        EXPECT_TRUE(waitFor([&] { return tile->statusWord() == QStringLiteral("Warning"); }));
        // The simulator starts with 1, shown as a warning; 3 is a fault, as in the table of the
        // first test.
        service.setStatus(3);
        EXPECT_TRUE(waitFor([&] { return tile->statusWord() == QStringLiteral("Fault"); }))
            << "the next poll takes the new status";
        EXPECT_TRUE(service.waitForLine("status request", std::chrono::seconds(1)));

        QString title;
        onNextDialog<DialogWebView>([&](DialogWebView& dialog) {
            // A real page has to load in the web view, hence the longer deadline. The title is
            // read again afterwards, so that a timeout shows the title that was there.
            waitFor([&] { return dialog.webPage()->title() == QLatin1String("System Monitor"); }, 30000);
            title = dialog.webPage()->title();
            dialog.reject();
        });
        // (100, 50) is half the width and height set above; the position is left at its default.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(100, 50)));
        EXPECT_EQ(title, QStringLiteral("System Monitor"));
        EXPECT_TRUE(service.waitForLine("GET /app/index.html", std::chrono::seconds(1)));
    }
    SystemMonitorControl::setGraphicsCheck({});
    QZMSClientFacade::setCurrent(nullptr);
}

} // namespace
