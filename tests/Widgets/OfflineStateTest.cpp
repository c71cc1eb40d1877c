// Every kind of bound widget shows its device going offline on the page:
// the widget's status says offline and its offline icon is on screen after
// the widget's own repaint, exactly as a whole repaint of the page shows it;
// the player panels also show their offline faces and the list buttons'
// pop-ups their offline page. A status change measures and lays out no text.

#include "Model/PropertyKeys.h"
#include "View/Utility/Text/TextWork.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/ItemListBase.h"
#include "View/Widgets/OfflineTransportWidget.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/Transport.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Support/PaintCount.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QScreen>

#include <set>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

constexpr std::uint32_t mixerId = 7;

struct Kind
{
    const char* name;
    const char* type;
    const char* parameter;
    int width;
    int height;
};

// Every kind of widget bound to a device parameter.
const Kind boundKinds[] = {
    {"on/off button", "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", "Sw", 120, 80},
    {"direct-set button", "ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON", "Src", 120, 80},
    {"inc/dec button", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_INCDECBUTTON", "Lvl", 120, 80},
    {"recall button", "ID_RESSTR_WIDGETTYPE_RECALLBUTTON", "Src", 120, 80},
    {"direct-play button", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON", "SD/Play", 120, 80},
    {"track list button", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON", "SD/List", 150, 70},
    {"source and program button", "ID_RESSTR_WIDGETTYPE_SOURCEANDPGMBUTTON", "SD/List", 150, 70},
    {"album art", "ID_RESSTR_WIDGETTYPE_ALBUMART", "SD/List", 150, 150},
    {"contact list button", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON", "Call/Contacts", 150, 70},
    {"recent list button", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON", "Call/Recents", 150, 70},
    {"dialer", "ID_RESSTR_WIDGETTYPE_DIALER", "Call/Dialer", 150, 70},
    {"fader", "ID_RESSTR_WIDGETTYPE_SLIDER", "Lvl", 60, 250},
    {"gain dial", "ID_RESSTR_WIDGETTYPE_DIAL", "Lvl", 120, 120},
    {"level entry", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", "Lvl", 160, 50},
    {"source entry", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", "Src", 160, 50},
    {"level display", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", "Lvl", 160, 50},
    {"meter", "ID_RESSTR_WIDGETTYPE_METER", "Mtr", 60, 250},
    {"indicator", "ID_RESSTR_WIDGETTYPE_INDICATOR", "Sw", 100, 60},
    {"play information", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", "SD/Player", 300, 100},
    {"transport", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT", "SD/Player", 300, 100},
};

class OfflineStateFixture : public ::testing::Test
{
protected:
    OfflineStateFixture()
    {
        link.deviceModels[mixerId] = "DZM";
        link.offlineIndicator = true;
        RecordingControllerLink::Parameter level;
        level.behavior = "Level";
        level.means = "Input";
        level.unit = "dB";
        level.values = {"-inf", "-30", "-20", "-10", "0", "5", "10"};
        level.contactValues = {-32768, -3000, -2000, -1000, 0, 500, 1000};
        link.parameters[{"DZM", "Lvl"}] = level;
        RecordingControllerLink::Parameter source;
        source.behavior = "Standard";
        source.means = "List";
        source.values = {"Mic", "Line", "USB"};
        source.contactValues = {0, 1, 2};
        link.parameters[{"DZM", "Src"}] = source;
        RecordingControllerLink::Parameter on;
        on.behavior = "OnOff";
        on.means = "List";
        on.values = {"Off", "On"};
        on.contactValues = {0, 1};
        link.parameters[{"DZM", "Sw"}] = on;
        RecordingControllerLink::Parameter meter = level;
        meter.behavior = "Meter";
        meter.means = "Meter";
        link.parameters[{"DZM", "Mtr"}] = meter;
        view.setFixedSize(500, 500);
        view.setSceneRect(0, 0, 500, 500);
    }

    // A widget of the kind at (100, 150), bound to the mixer's "A0", without
    // a caption, so that nothing but its status icon shows above it, unless
    // `dress` gives it more.
    std::unique_ptr<IWidget> build(const Kind& kind, const std::function<void(DictionaryType&)>& dress = {})
    {
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(kind.type);
        p.set(WIDGET_APPEARANCE_POSITIONX, 0, 100);
        p.set(WIDGET_APPEARANCE_POSITIONY, 0, 150);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, kind.width);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, kind.height);
        p.set(WIDGET_LABEL_VISIBLE, 0, false);
        p.set(WIDGET_VALUELABEL_VISIBLE, 0, false);
        p.set(WIDGET_CONTROL_DEVICEID, 0, int(mixerId));
        p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("A0"));
        p.set(WIDGET_CONTROL_PARAMETERID, 0, std::string(kind.parameter));
        p.set(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string());
        if (dress)
            dress(p);
        std::unique_ptr<IWidget> widget = createWidget(p, true);
        if (widget)
            scene.addItem(widget->graphicsItem());
        return widget;
    }

    void notify(const std::function<void(IParamObserver&)>& call)
    {
        link.registry.forEachObserver(mixerId, "A0", call);
    }

    // A generous deadline for the queued hand-overs, on a busy machine too.
    static constexpr std::chrono::seconds deadline {10};

    QImage shown() const { return view.screen()->grabWindow(view.winId()).toImage(); }

    // Takes the widget's device online, then offline: the widget's status
    // says offline and its icon shows, drawn by the widget's own repaint
    // where it stands, exactly as a whole repaint of the view draws it.
    void expectOfflineIconShown(IWidget& widget, const std::string& name)
    {
        SCOPED_TRACE(name);
        auto* bound = dynamic_cast<WidgetBase*>(&widget);
        ASSERT_TRUE(bound);
        StatusIndicator* status = bound->statusIndicator();
        ASSERT_TRUE(status) << "a status icon";
        QGraphicsItem* item = widget.graphicsItem();

        // Online, and the whole page painted afresh: no icon.
        notify([](IParamObserver& o) { o.notifyOnline(mixerId); });
        const auto statusIs = [&](int wanted) { return status->deviceStatus() == wanted; };
        ASSERT_TRUE(processUntil([&] { return statusIs(StatusIndicator::Normal); }, deadline));
        processQueuedCalls();
        view.viewport()->repaint();
        const QImage online = shown();

        // Offline: the widget repaints what changed by itself.
        PaintCount painted;
        view.viewport()->installEventFilter(&painted);
        notify([](IParamObserver& o) { o.notifyOffline(mixerId); });
        ASSERT_TRUE(processUntil([&] { return statusIs(StatusIndicator::Offline); }, deadline));
        EXPECT_TRUE(processUntil([&] { return painted.paints > 0; }, deadline)) << "repainted";
        processQueuedCalls();
        view.viewport()->removeEventFilter(&painted);
        EXPECT_FALSE(status->isHidden()) << "the offline icon is to show";
        const QImage offline = shown();

        // Where the icon stands on the screen, it is drawn: the area
        // changed from the online page, and what shows after the widget's
        // own repaint is what a whole repaint shows.
        const QRect icon = view.mapFromScene(item->mapToScene(QRectF(
                                                  status->position(), QSizeF(StatusIndicator::iconSide,
                                                                             StatusIndicator::iconSide))))
                               .boundingRect()
                               .intersected(QRect(QPoint(0, 0), online.size()));
        ASSERT_FALSE(icon.isEmpty());
        int changed = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x)
                changed += online.pixel(x, y) != offline.pixel(x, y);
        EXPECT_GT(changed, icon.width() * icon.height() / 10) << "the icon is drawn";
        view.viewport()->repaint();
        EXPECT_TRUE(offline == shown()) << "the widget's repaint shows what a whole repaint shows";
    }

    RecordingControllerLink link;
    QGraphicsScene scene;
    QGraphicsView view {&scene};
};

} // namespace

TEST_F(OfflineStateFixture, EveryBoundKindShowsItsDeviceOffline)
{
    view.show();
    for (const Kind& kind : boundKinds) {
        std::unique_ptr<IWidget> widget = build(kind);
        ASSERT_TRUE(widget) << kind.name;
        QGraphicsItem* item = widget->graphicsItem();
        expectOfflineIconShown(*widget, kind.name);

        if (auto* panel = dynamic_cast<PlayInfo*>(widget.get())) {
            EXPECT_FALSE(panel->isContentAvailable()) << "\"Play information unavailable\"";
        }
        if (auto* panel = dynamic_cast<Transport*>(widget.get())) {
            EXPECT_TRUE(dynamic_cast<OfflineTransportWidget*>(panel->currentTemplate())) << "the offline face";
        }
        if (auto* list = dynamic_cast<ItemListBase*>(widget->widgetControl())) {
            EXPECT_FALSE(list->isOnline()) << kind.name << ": its pop-up shows \"Device is offline\"";
        }

        scene.removeItem(item);
    }
}

// Every kind of the registry that a device parameter binds (its control
// follows the parameter, whatever its device's family) shows the offline
// icon while the device is offline: a kind that forgets the icon fails here
// without a row of its own. The walk finds every kind the table above names.
TEST_F(OfflineStateFixture, EveryRegisteredKindThatADeviceBindsShowsItsDeviceOffline)
{
    view.show();
    std::set<std::string> bound;
    for (const std::string& type : registeredWidgetTypes()) {
        // As large as the play panels of the table, whatever the kind.
        const Kind kind {type.c_str(), type.c_str(), "Lvl", 300, 100};
        std::unique_ptr<IWidget> widget = build(kind);
        ASSERT_TRUE(widget) << type;
        int observers = 0;
        notify([&](IParamObserver&) { ++observers; });
        if (observers > 0) {
            bound.insert(type);
            expectOfflineIconShown(*widget, type);
        }
        scene.removeItem(widget->graphicsItem());
    }
    for (const Kind& kind : boundKinds)
        EXPECT_EQ(bound.count(kind.type), 1u) << kind.name << " is bound to its device";
}

// Offline and online again, a widget with a long caption, value read-out and
// inner texts repaints its status icon from what it keeps: nothing is
// measured or laid out again.
TEST_F(OfflineStateFixture, AStatusChangeMeasuresAndLaysOutNoText)
{
    const std::string words = "Stage left microphone feed for the main hall ";
    std::string text;
    while (text.size() < 10000)
        text += words;
    view.show();
    for (const Kind& kind : boundKinds) {
        std::unique_ptr<IWidget> widget = build(kind, [&](DictionaryType& p) {
            p.set(WIDGET_LABEL_VISIBLE, 0, true);
            p.set(WIDGET_LABEL_TEXT, 0, text);
            p.set(WIDGET_VALUELABEL_VISIBLE, 0, true);
            for (const DictionaryType::Key key : {WIDGET_TEXT_ONTEXT, WIDGET_TEXT_OFFTEXT})
                p.set(key, 0, text);
            for (const DictionaryType::Key key : {WIDGET_TEXT_ONVISIBLE, WIDGET_TEXT_OFFVISIBLE})
                p.set(key, 0, true);
        });
        auto* bound = dynamic_cast<WidgetBase*>(widget.get());
        ASSERT_TRUE(bound) << kind.name;
        StatusIndicator* status = bound->statusIndicator();
        ASSERT_TRUE(status) << kind.name;
        const auto turn = [&](const std::function<void(IParamObserver&)>& call, int wanted) {
            PaintCount painted;
            view.viewport()->installEventFilter(&painted);
            notify(call);
            EXPECT_TRUE(processUntil([&] { return status->deviceStatus() == wanted && painted.paints > 0; }, deadline))
                << kind.name << ": status " << wanted << " shown";
            processQueuedCalls();
            view.viewport()->removeEventFilter(&painted);
            view.viewport()->repaint();
        };
        turn([](IParamObserver& o) { o.notifyOnline(mixerId); }, StatusIndicator::Normal);
        const TextWork::Totals before = TextWork::totals();
        turn([](IParamObserver& o) { o.notifyOffline(mixerId); }, StatusIndicator::Offline);
        turn([](IParamObserver& o) { o.notifyOnline(mixerId); }, StatusIndicator::Normal);
        const TextWork::Totals after = TextWork::totals();
        EXPECT_EQ(after.measuredCharacters, before.measuredCharacters) << kind.name << ": characters measured";
        EXPECT_EQ(after.layouts, before.layouts) << kind.name << ": layouts made";
        scene.removeItem(widget->graphicsItem());
    }
}
