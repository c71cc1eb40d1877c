// Device values on their way to the widgets: latest wins per parameter, one
// hand-over per display frame, one paint per widget per frame, and nothing
// reaches a widget that is gone.

#include "Model/PropertyKeys.h"
#include "View/Page/PageView.h"
#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/DisplayFrame.h"
#include "View/Widgets/IFrameClock.h"
#include "View/Widgets/Meter.h"
#include "View/Widgets/Slider.h"
#include "View/Widgets/Value.h"
#include "View/Widgets/SharedLayerPixmaps.h"
#include "View/Widgets/StaticLayerCache.h"
#include "View/Widgets/StatusIndicator.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QBackingStore>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPaintEngine>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

using namespace WidgetTest;

namespace {

using Events = std::vector<std::string>;

// Frames happen when the test says so.
class ManualFrameClock : public IFrameClock
{
public:
    void requestFrame() override { ++requests; }
    // One display frame: every pending value is handed over, then the view
    // repaints what changed.
    void tick()
    {
        DisplayFrame::instance().deliver();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    std::atomic<int> requests {0};
};

class DisplayFrameFixture : public ::testing::Test
{
protected:
    DisplayFrameFixture()
    {
        link.deviceModels[7] = "DZM";
        RecordingControllerLink::Parameter fader;
        fader.behavior = "Normal";
        fader.values = {"-inf", "-30", "-20", "-10", "0", "5", "10"};
        fader.contactValues = {-32768, -3000, -2000, -1000, 0, 500, 1000};
        link.parameters[{"DZM", "InCh/Fader"}] = fader;
        fader.behavior = "Standard";
        link.parameters[{"DZM", "InCh/Gain"}] = fader;
        // Hand over what earlier tests left, then let this test pace frames.
        DisplayFrame::instance().deliver();
        DisplayFrame::instance().setClock(&clock);
    }
    ~DisplayFrameFixture() override { DisplayFrame::instance().setClock(nullptr); }

    // Raw values as the controller's worker hands them to every observer of
    // the address.
    void notify(const std::string& address, const std::vector<int>& values)
    {
        std::thread worker([&] {
            for (int value : values)
                link.registry.forEachObserver(
                    7, address, [&](IParamObserver& o) { o.notifyRawValue(0, value, std::to_string(value)); });
        });
        worker.join();
    }

    RecordingControllerLink link;
    ManualFrameClock clock;
};

// A widget that counts its paints.
template <class Widget>
class Counting : public Widget
{
public:
    using Widget::Widget;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        ++paints;
        Widget::paint(painter, option, widget);
    }
    int paints = 0;
};

class CountingSlider : public Counting<Slider>
{
public:
    using Counting<Slider>::Counting;
    int shownValue() const { return rangeValues()[std::size_t(currentIndex())]; }
};

using CountingValue = Counting<Value>;

// A widget of the kind at (x, 40) bound to the parameter at the address,
// without a caption.
DictionaryType boundWidget(const char* type, int x, const std::string& address, const std::string& parameter)
{
    DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(type);
    p.set(WIDGET_APPEARANCE_POSITIONX, 0, x);
    p.set(WIDGET_APPEARANCE_POSITIONY, 0, 40);
    p.set(WIDGET_CONTROL_DEVICEID, 0, 7);
    p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, address);
    p.set(WIDGET_CONTROL_PARAMETERID, 0, parameter);
    p.set(WIDGET_LABEL_VISIBLE, 0, false);
    return p;
}

DictionaryType fader(int x, const std::string& address)
{
    DictionaryType p = boundWidget("ID_RESSTR_WIDGETTYPE_SLIDER", x, address, "InCh/Fader");
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 40);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 200);
    p.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, std::string("-inf"));
    p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("10"));
    p.set(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string());
    return p;
}

DictionaryType valueBox(int x, const std::string& address)
{
    return boundWidget("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", x, address, "InCh/Gain");
}

} // namespace

// Three faders on a page view; a burst of values for each, frame after
// frame: no value shows before its frame, each fader paints at most once per
// frame and shows the last value sent, and a fader whose value did not
// change is not repainted.
TEST_F(DisplayFrameFixture, EachWidgetPaintsAtMostOncePerFrameAndShowsTheLastValue)
{
    QGraphicsScene scene(0, 0, 560, 300);
    PageView view(&scene);
    view.setFixedSize(560, 300);
    std::vector<std::unique_ptr<CountingSlider>> faders;
    for (int i = 0; i < 3; ++i) {
        faders.push_back(std::make_unique<CountingSlider>(fader(60 + 180 * i, "F" + std::to_string(i)), true));
        scene.addItem(faders.back().get());
    }
    view.show();
    clock.tick();
    clock.tick();

    const std::vector<int> table = {-3000, -2000, -1000, 0, 500, 1000};
    for (int frame = 0; frame < 4; ++frame) {
        for (auto& f : faders)
            f->paints = 0;
        // Fader 2 only gets values in the first frame.
        const int busy = frame == 0 ? 3 : 2;
        for (int i = 0; i < busy; ++i) {
            std::vector<int> burst;
            for (int n = 0; n < 200; ++n)
                burst.push_back(table[std::size_t((n + frame + i) % int(table.size()))]);
            notify("F" + std::to_string(i), burst);
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        for (auto& f : faders)
            EXPECT_EQ(f->paints, 0) << "frame " << frame << ": nothing moves before the frame";
        EXPECT_GE(clock.requests.load(), 1);
        clock.tick();
        for (int i = 0; i < 3; ++i) {
            const int last = table[std::size_t((199 + frame + i) % int(table.size()))];
            if (i < busy) {
                EXPECT_EQ(faders[std::size_t(i)]->paints, 1) << "frame " << frame << " fader " << i;
                EXPECT_EQ(faders[std::size_t(i)]->shownValue(), last) << "frame " << frame << " fader " << i;
            } else {
                EXPECT_EQ(faders[std::size_t(i)]->paints, 0) << "frame " << frame << ": an unchanged fader";
            }
        }
    }
}

// A frame's values are on the page when the frame's hand-over returns: the
// page view repaints within it, without waiting for further passes of the
// event loop.
TEST_F(DisplayFrameFixture, AValueIsPaintedInTheFrameThatHandsItOver)
{
    QGraphicsScene scene(0, 0, 560, 300);
    PageView view(&scene);
    view.setFixedSize(560, 300);
    CountingSlider slider(fader(60, "F0"), true);
    scene.addItem(&slider);
    view.show();
    clock.tick();
    clock.tick();
    for (const int value : {-1000, 500}) {
        slider.paints = 0;
        notify("F0", {value});
        DisplayFrame::instance().deliver();
        EXPECT_EQ(slider.paints, 1) << "value " << value;
        EXPECT_EQ(slider.shownValue(), value);
    }
}

// A value that puts a widget where it already stands (the same value again,
// or one nearest to the same table entry) repaints nothing; the next new one
// does.
TEST_F(DisplayFrameFixture, AValueAlreadyShownPaintsNothing)
{
    QGraphicsScene scene(0, 0, 560, 300);
    PageView view(&scene);
    view.setFixedSize(560, 300);
    CountingSlider slider(fader(60, "F0"), true);
    CountingValue box(valueBox(240, "G0"), true);
    scene.addItem(&slider);
    scene.addItem(&box);
    view.show();
    clock.tick();
    clock.tick();
    struct Step
    {
        int value;
        int paints;
    };
    const Step steps[] = {{-1000, 1}, {-1000, 0}, {-990, 0}, {500, 1}, {510, 0}, {-1000, 1}};
    for (const Step& step : steps) {
        slider.paints = 0;
        box.paints = 0;
        notify("F0", {step.value});
        notify("G0", {step.value});
        clock.tick();
        EXPECT_EQ(slider.paints, step.paints) << "fader, value " << step.value;
        EXPECT_EQ(box.paints, step.paints) << "value box, value " << step.value;
    }
    EXPECT_EQ(slider.shownValue(), -1000);
    EXPECT_EQ(box.displayedText(), "-10");

    // The box shows the text of its last value as one handed only that value.
    QGraphicsScene alone(0, 0, 560, 300);
    CountingValue fresh(valueBox(240, "G1"), true);
    alone.addItem(&fresh);
    notify("G1", {-1000});
    clock.tick();
    const QRectF area = box.sceneBoundingRect();
    const auto shot = [&](QGraphicsScene& shown) {
        return render(area.size().toSize(), [&](QPainter& p) { shown.render(&p, QRectF(), area); });
    };
    EXPECT_EQ(shot(scene), shot(alone));
}

// 10,000 values for one parameter while the GUI runs at its own pace: the
// widget ends with the last one, and never goes back to an older value.
TEST_F(DisplayFrameFixture, ABurstOfTenThousandValuesEndsWithTheLastOne)
{
    DisplayFrame::instance().setClock(nullptr);
    std::vector<int> shown;
    auto widget = std::make_unique<BoundTestWidget>(boundWidgetProperties({{7, "F0", "InCh/Fader"}}));
    WidgetControlPtr control = makeWidgetControl<LoggingControl>(
        widget.get(), widget->statusIndicator(), false, [&shown](const std::string& line) {
            if (line.rfind("raw 0 ", 0) == 0)
                shown.push_back(std::stoi(line.substr(6)));
        });
    ASSERT_TRUE(processUntil([&] { return !shown.empty(); })) << "the lowest value first";
    shown.clear();
    constexpr int count = 10000;
    std::thread worker([&] {
        for (int value = 1; value <= count; ++value)
            link.registry.forEachObserver(7, "F0", [&](IParamObserver& o) { o.notifyRawValue(0, value, ""); });
    });
    ASSERT_TRUE(processUntil([&] { return !shown.empty() && shown.back() == count; }));
    worker.join();
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "latest wins, in order";
    EXPECT_LT(shown.size(), std::size_t(count)) << "values that were overtaken are not handed over";
}

// The delegate of one binding ends another widget during the hand-over;
// a widget destroyed with values pending is never touched.
TEST_F(DisplayFrameFixture, AWidgetDestroyedWithValuesPendingIsNeverTouched)
{
    Events log;
    auto first = std::make_unique<BoundTestWidget>(boundWidgetProperties({{7, "A", "InCh/Fader"}}));
    auto second = std::make_unique<BoundTestWidget>(boundWidgetProperties({{7, "B", "InCh/Fader"}}));
    auto gone = std::make_unique<BoundTestWidget>(boundWidgetProperties({{7, "C", "InCh/Fader"}}));
    WidgetControlPtr secondControl;
    WidgetControlPtr goneControl = makeWidgetControl<LoggingControl>(
        gone.get(), gone->statusIndicator(), false, [&log](const std::string& line) { log.push_back("C " + line); });
    WidgetControlPtr firstControl = makeWidgetControl<LoggingControl>(
        first.get(), first->statusIndicator(), false, [&](const std::string& line) {
            log.push_back("A " + line);
            if (line == "raw 0 1 1")
                secondControl.reset();
        });
    secondControl = makeWidgetControl<LoggingControl>(
        second.get(), second->statusIndicator(), false, [&log](const std::string& line) { log.push_back("B " + line); });
    clock.tick();
    log.clear();

    notify("C", {5});
    notify("A", {1});
    notify("B", {2, 3});
    goneControl.reset();
    gone.reset();
    clock.tick();
    EXPECT_EQ(log, (Events {"C control destroyed", "A raw 0 1 1", "B control destroyed"}));
    EXPECT_FALSE(DisplayFrame::instance().hasPending());
}

// A list sent in parts keeps every part; states keep only their latest.
TEST_F(DisplayFrameFixture, ListPartsAreAllHandedOverAndStatesOnlyTheirLatest)
{
    auto widget = std::make_unique<BoundTestWidget>(boundWidgetProperties({{7, "A", "InCh/Fader"}}));
    WidgetControlPtr control = makeWidgetControl<LoggingControl>(widget.get(), widget->statusIndicator(), false, link);
    clock.tick();
    link.clearEvents();
    std::thread worker([&] {
        link.registry.forEachObserver(7, "A", [](IParamObserver& o) {
            o.notifyRawValue(0, -1000, "-10");
            o.notifyListData({TRLN_Communications::ZKListData()});
            o.notifyTransport(1, {});
            o.notifyListData({TRLN_Communications::ZKListData()});
            o.notifyTransport(2, {});
            o.notifyRawValue(0, 0, "0");
        });
    });
    worker.join();
    clock.tick();
    EXPECT_EQ(link.events(), (Events {"dictionary 0", "dictionary 0", "dictionary 0", "raw 0 0 0"}))
        << "two list parts, the latest transport, the latest value";
}

// A static layer is drawn once, in premultiplied ARGB32, at the painter's
// scale, and again only after it is invalidated.
TEST(StaticLayerCache, DrawsOnceAtThePaintersScaleUntilInvalidated)
{
    StaticLayerCache layer;
    int draws = 0;
    const auto paint = [&](qreal scale) {
        return render(QSize(100, 100), [&](QPainter& painter) {
            painter.scale(scale, scale);
            layer.paint(&painter, QRectF(10, 10, 20, 20), [&](QPainter& p) {
                ++draws;
                p.fillRect(QRectF(10, 10, 20, 20), Qt::red);
            });
        });
    };
    const QImage once = paint(2);
    const QImage twice = paint(2);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(layer.pixmap().toImage().format(), QImage::Format_ARGB32_Premultiplied) << "even when opaque";
    EXPECT_EQ(layer.pixmap().size(), QSize(40, 40));
    EXPECT_EQ(drawnBounds(twice), QRect(20, 20, 40, 40));
    EXPECT_EQ(once, twice);
    paint(1);
    EXPECT_EQ(draws, 2) << "a new scale draws anew";
    layer.invalidate();
    paint(1);
    EXPECT_EQ(draws, 3);
}

// Layers drawn the same, pixel for pixel, share one pixmap wherever their
// widgets stand (widgets of one look); a layer drawn otherwise has its own,
// and the pixmaps of layers drawn and let go one after another are not all
// kept.
TEST(StaticLayerCache, LayersDrawnTheSameShareOnePixmap)
{
    const auto drawn = [](StaticLayerCache& layer, const QRectF& rect, const QColor& colour) {
        render(QSize(200, 100), [&](QPainter& painter) {
            layer.paint(&painter, rect, [&](QPainter& p) {
                p.fillRect(rect.adjusted(2, 2, -2, -2), colour);
                p.drawText(rect, Qt::AlignCenter, "-20");
            });
        });
        return layer.pixmap();
    };
    StaticLayerCache left;
    StaticLayerCache right;
    StaticLayerCache other;
    const QPixmap shared = drawn(left, QRectF(10, 10, 40, 40), Qt::green);
    EXPECT_EQ(drawn(right, QRectF(120, 30, 40, 40), Qt::green).cacheKey(), shared.cacheKey());
    EXPECT_NE(drawn(other, QRectF(120, 30, 40, 40), Qt::red).cacheKey(), shared.cacheKey());
    EXPECT_EQ(shared.toImage().pixelColor(20, 20), QColor(Qt::green));

    const std::size_t before = SharedLayerPixmaps::current().kept();
    for (int shade = 0; shade < 1000; ++shade) {
        StaticLayerCache passing;
        drawn(passing, QRectF(10, 10, 40, 40), QColor(shade % 256, shade / 256, 0));
    }
    EXPECT_LT(SharedLayerPixmaps::current().kept(), before + 200);
    EXPECT_EQ(drawn(left, QRectF(10, 10, 40, 40), Qt::green).cacheKey(), shared.cacheKey()) << "still held";
}

// A device whose engine records the pixmap copies it is given, with a
// system clip as a window's repaint has (the region it repaints).
class CopyRecorder : public QPaintDevice
{
public:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override { copies.push_back(target); }
        Type type() const override { return QPaintEngine::User; }
        std::vector<QRectF> copies;
    };
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable Engine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 200;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDevicePixelRatio:
            return 1;
        case PdmDepth:
            return 32;
        default:
            return 96;
        }
    }
};

// A part of a layer (a bar lit up to a value) is copied only where the
// paint exposes it: the stretch a new value changed, not the whole lit bar
// through the repainted region's clip; nothing when none of it is exposed.
TEST(StaticLayerCache, APartIsCopiedOnlyWhereThePaintExposesIt)
{
    struct Case
    {
        const char* name;
        QRegion exposed;
        std::vector<QRectF> copies;
    };
    const QRectF bar(20, 10, 10, 100);
    const std::vector<Case> cases {
        {"no clip: the whole part", QRegion(), {QRectF(20, 30, 10, 80)}},
        {"a stretch across the bar", QRegion(0, 48, 200, 16), {QRectF(20, 48, 10, 16)}},
        {"two bands", QRegion(0, 40, 200, 8) + QRegion(0, 90, 200, 8), {QRectF(20, 40, 10, 58)}},
        {"beside the bar", QRegion(100, 0, 50, 200), {}},
        {"among other widgets' stretches",
         QRegion(0, 48, 15, 16) + QRegion(25, 48, 100, 16) + QRegion(150, 48, 10, 16) + QRegion(0, 70, 18, 8) +
             QRegion(32, 70, 8, 8) + QRegion(26, 100, 2, 4),
         {QRectF(25, 48, 5, 56)}},
        {"above the lit part", QRegion(0, 0, 200, 30), {}},
    };
    for (const Case& c : cases) {
        StaticLayerCache layer;
        CopyRecorder device;
        QPainter painter(&device);
        device.engine.setSystemClip(c.exposed);
        layer.paintPart(&painter, bar, QRectF(20, 30, 10, 80), [](QPainter& p) { p.fillRect(QRectF(20, 10, 10, 100), Qt::red); });
        painter.end();
        EXPECT_EQ(device.engine.copies, c.copies) << c.name;
    }
}

// A layer moved between offsets inside a pixel (a knob on a scaled view) is
// drawn once per offset while they fit in the kept drawings, and each offset
// shows its own drawing.
TEST(StaticLayerCache, KeepsADrawingForEachOffsetThatFits)
{
    struct Case
    {
        int offsets;
        int draws;
    };
    // Three offsets shown twice over.
    const Case cases[] = {{1, 6}, {2, 6}, {3, 3}, {64, 3}};
    const qreal at[] = {10, 10.25, 10.5, 10, 10.25, 10.5};
    for (const Case& c : cases) {
        StaticLayerCache layer(c.offsets);
        int draws = 0;
        for (qreal x : at) {
            const auto disc = [&](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(Qt::darkRed);
                p.drawEllipse(QRectF(0, 0, 20, 20));
            };
            const QImage shown = render(QSize(60, 40), [&](QPainter& painter) {
                painter.translate(x, 10);
                layer.paint(&painter, QRectF(0, 0, 20, 20), [&](QPainter& p) {
                    ++draws;
                    disc(p);
                });
            });
            StaticLayerCache fresh;
            const QImage drawnOnce = render(QSize(60, 40), [&](QPainter& painter) {
                painter.translate(x, 10);
                fresh.paint(&painter, QRectF(0, 0, 20, 20), disc);
            });
            EXPECT_EQ(shown, drawnOnce) << c.offsets << " kept, at " << x;
        }
        EXPECT_EQ(draws, c.draws) << c.offsets << " kept";
        EXPECT_EQ(layer.draws(), c.draws) << c.offsets << " kept";
    }
}

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// A layer whose corner falls between screen pixels (a page shown scaled or
// placed at a fraction) copies the pixels the same drawing gives straight on
// the screen: antialiased edges do not move (only the rounding of blending
// a layer differs, by a step or two).
TEST(StaticLayerCache, ALayerBetweenPixelsLooksAsDrawnStraight)
{
    struct Case
    {
        QPointF at;
        qreal scale;
    };
    const Case cases[] = {{{10, 10}, 1.0}, {{10.5, 10.25}, 1.0}, {{7.3, 4.6}, 1.5}, {{3, 3}, 0.75}};
    const auto shape = [](QPainter& p) {
        p.setPen(QPen(Qt::darkBlue, 1.5));
        p.setBrush(QColor(200, 60, 30));
        p.drawRoundedRect(QRectF(2, 2, 31, 17), 6, 6);
    };
    for (const Case& c : cases) {
        const auto place = [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(c.scale, c.scale);
            p.translate(c.at);
        };
        const QImage straight = render(QSize(80, 60), [&](QPainter& p) {
            place(p);
            shape(p);
        });
        StaticLayerCache layer;
        const QImage cached = render(QSize(80, 60), [&](QPainter& p) {
            place(p);
            layer.paint(&p, QRectF(0, 0, 36, 22), shape);
        });
        EXPECT_LE(largestDifference(cached, straight), 2) << "at " << c.at.x() << "," << c.at.y() << " scale " << c.scale;
    }
}

// A cache painted again through a painter whose state changed (another or a
// resized device, another pixel ratio, another transform) shows what the
// same drawing gives straight on that device: the drawing chosen for the
// last paint is not taken over from a painter that no longer fits it. Where
// the layer reaches past the first device's edge, a kept drawing holds only
// the part that device showed.
TEST(StaticLayerCache, APainterInAnotherStateShowsTheLayerAsDrawnStraight)
{
    struct Device
    {
        QSize size;
        qreal ratio;
    };
    struct Case
    {
        const char* change;
        // The first paint is onto a 60x40 image at ratio 1 through `first`,
        // the second through `world` onto `device`.
        QTransform first;
        bool sameDevice;
        Device device;
        QTransform world;
    };
    // Reaching past the first device's corner, and inside it.
    const QTransform past = QTransform::fromTranslate(30, 25);
    const QTransform inside = QTransform::fromTranslate(10, 8);
    const Case cases[] = {
        {"another device", past, false, {{100, 80}, 1.0}, past},
        {"the device resized", past, true, {{100, 80}, 1.0}, past},
        {"another pixel ratio", inside, true, {{60, 40}, 2.0}, inside},
        {"another scale", inside, true, {{60, 40}, 1.0}, QTransform(inside).scale(1.5, 1.5)},
        {"moved into view", past, true, {{60, 40}, 1.0}, QTransform::fromTranslate(4, 3)},
    };
    const QRectF rect(0, 0, 36, 22);
    const auto shape = [](QPainter& p) {
        p.setPen(QPen(Qt::darkBlue, 1.5));
        p.setBrush(QColor(200, 60, 30));
        p.drawRoundedRect(QRectF(2, 2, 31, 17), 6, 6);
    };
    const auto fresh = [](QImage& image, const Device& d) {
        image = QImage(d.size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(d.ratio);
        image.fill(Qt::white);
    };
    const auto paintOnto = [](QImage& image, const QTransform& world, const std::function<void(QPainter&)>& draw) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(world);
        draw(p);
    };
    for (const Case& c : cases) {
        StaticLayerCache layer;
        const auto cached = [&](QPainter& p) { layer.paint(&p, rect, shape); };
        QImage one;
        QImage other;
        fresh(one, {{60, 40}, 1.0});
        paintOnto(one, c.first, cached);
        QImage& second = c.sameDevice ? one : other;
        fresh(second, c.device);
        paintOnto(second, c.world, cached);
        QImage straight;
        fresh(straight, c.device);
        paintOnto(straight, c.world, shape);
        ASSERT_EQ(second.size(), straight.size()) << c.change;
        EXPECT_LE(largestDifference(second, straight), 2) << c.change;
    }
}

// Two rows of meters whose every bar moves in every frame, with scales and
// captions reaching over their neighbours, status icons beside them and a
// translucent item above some: a frame repaints a few rectangles, not one
// or more for each moved bar, and the screen then shows exactly what a
// repaint of the whole view shows.
TEST_F(DisplayFrameFixture, AFrameOfManyMetersRepaintsFewRectanglesAndShowsWhatAWholeRepaintShows)
{
    RecordingControllerLink::Parameter level;
    level.behavior = "Meter";
    level.means = "Meter";
    for (int i = 0; i <= 20; ++i) {
        level.values.push_back(std::to_string(-2 * i));
        level.contactValues.push_back(100 + i);
    }
    level.scales["a"] = {{0, "0"}, {10, "-20"}, {20, "-40"}};
    link.parameters[{"DZM", "InCh/Meter"}] = level;

    QGraphicsScene scene(0, 0, 400, 340);
    // The page's background covers the view.
    QGraphicsRectItem background(scene.sceneRect());
    background.setPen(Qt::NoPen);
    background.setBrush(QColor(230, 230, 240));
    scene.addItem(&background);
    PageView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setFixedSize(400, 340);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    std::vector<std::unique_ptr<Meter>> meters;
    for (int i = 0; i < 16; ++i) {
        DictionaryType p = boundWidget("ID_RESSTR_WIDGETTYPE_METER", 20 + 45 * (i % 8), "M" + std::to_string(i),
                                       "InCh/Meter");
        p.set(WIDGET_APPEARANCE_POSITIONY, 0, 30 + 160 * (i / 8));
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 30);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 120);
        p.set(WIDGET_APPEARANCE_METER_BARWIDTH, 0, 10);
        p.set(WIDGET_APPEARANCE_COLORSTYLE, 0, std::string("ID_RESSTR_LISTS_COLORSTYLE_TRI"));
        p.set(WIDGET_CONTROL_COLORTHRESHOLD1, 0, std::string("-6"));
        p.set(WIDGET_CONTROL_COLORTHRESHOLD2, 0, std::string("-20"));
        p.set(WIDGET_LABEL_VISIBLE, 0, i >= 8);
        p.set(WIDGET_LABEL_TEXT, 0, std::string("Channel ") + std::to_string(i));
        meters.push_back(std::make_unique<Meter>(p, true));
        scene.addItem(meters.back().get());
        if (i % 3 == 0)
            meters.back()->statusIndicator()->setDeviceStatus(StatusIndicator::Emergency);
    }
    QGraphicsRectItem cover(QRectF(100, 60, 120, 200));
    cover.setPen(Qt::NoPen);
    cover.setBrush(QColor(200, 0, 0, 120));
    scene.addItem(&cover);
    view.show();
    clock.tick();
    clock.tick();

    const QImage* screen = dynamic_cast<const QImage*>(view.window()->backingStore()->paintDevice());
    ASSERT_NE(screen, nullptr) << "the offscreen platform's screen is an image";
    const QPoint corner = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    // The status icons are scaled smoothly from larger pictures, and Qt's
    // filtering rounds their edges by a few levels depending on where a
    // repainted region cuts them: they are compared within a tolerance,
    // every other pixel exactly.
    QRegion icons;
    for (const auto& meter : meters) {
        const StatusIndicator& indicator = *meter->statusIndicator();
        if (indicator.deviceStatus() == StatusIndicator::Emergency) {
            const QRectF icon(indicator.position(), QSizeF(StatusIndicator::iconSide, StatusIndicator::iconSide));
            icons += view.mapFromScene(meter->mapRectToScene(icon)).boundingRect().adjusted(-1, -1, 1, 1);
        }
    }
    ASSERT_FALSE(icons.isEmpty());
    PaintRegions log;
    view.viewport()->installEventFilter(&log);
    for (int frame = 0; frame < 4; ++frame) {
        for (int i = 0; i < 16; ++i)
            notify("M" + std::to_string(i), {100 + (frame * 7 + i * 5) % 21});
        log.regions.clear();
        clock.tick();
        ASSERT_EQ(log.regions.size(), 1u) << "frame " << frame;
        EXPECT_LT(log.regions.front().rectCount(), int(meters.size())) << "frame " << frame;

        const QImage shown = screen->copy(QRect(corner, view.viewport()->size()));
        const QImage whole = view.viewport()->grab().toImage().convertToFormat(shown.format());
        for (std::size_t i = 0; i < meters.size(); ++i) {
            const QRect area = view.mapFromScene(meters[i]->sceneBoundingRect()).boundingRect() &
                               QRect(QPoint(0, 0), shown.size());
            int differing = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const bool exact = !icons.contains(QPoint(x, y));
                    differing += !near(shown.pixelColor(x, y), whole.pixelColor(x, y), exact ? 0 : 8);
                }
            }
            EXPECT_EQ(differing, 0) << "frame " << frame << " meter " << i;
        }
    }
    view.viewport()->removeEventFilter(&log);
    scene.removeItem(&cover);
    scene.removeItem(&background);
    for (auto& meter : meters)
        scene.removeItem(meter.get());
}

// A meter drawn through a graphics effect (a drop shadow): the effect draws
// a picture it keeps of the item, which only the item's own repaint renews,
// so the meter's changed stretches take that road instead of the page
// view's gathered one. Each value shows on the screen in its frame: the lit
// part in the on colour, the rest of the bar in the off colour.
TEST_F(DisplayFrameFixture, AMeterDrawnThroughAnEffectShowsEveryValueOnTheScreen)
{
    RecordingControllerLink::Parameter level;
    level.behavior = "Meter";
    level.means = "Meter";
    for (int i = 0; i <= 20; ++i) {
        level.values.push_back(std::to_string(-2 * i));
        level.contactValues.push_back(100 + i);
    }
    link.parameters[{"DZM", "InCh/Meter"}] = level;

    QGraphicsScene scene(0, 0, 200, 300);
    QGraphicsRectItem background(scene.sceneRect());
    background.setPen(Qt::NoPen);
    background.setBrush(Qt::white);
    scene.addItem(&background);
    PageView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setFixedSize(200, 300);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DictionaryType p = boundWidget("ID_RESSTR_WIDGETTYPE_METER", 60, "M0", "InCh/Meter");
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 40);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 220);
    p.set(WIDGET_APPEARANCE_METER_BARWIDTH, 0, 20);
    p.set(WIDGET_APPEARANCE_COLORSTYLE, 0, std::string("ID_RESSTR_LISTS_COLORSTYLE_SINGLE"));
    p.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, std::string("ID_RESSTR_LISTS_GRADIENT_NONE"));
    p.set(WIDGET_APPEARANCE_ONCOLOR, 0, DefaultWidgetProperties::colorProperties(0, 200, 0, 255));
    p.set(WIDGET_APPEARANCE_OFFCOLOR, 0, DefaultWidgetProperties::colorProperties(40, 40, 120, 255));
    Meter meter(p, true);
    meter.setGraphicsEffect(new Common::GraphicsDropShadowEffectEx("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT"));
    scene.addItem(&meter);
    view.show();
    clock.tick();
    clock.tick();

    const auto* screen = dynamic_cast<const QImage*>(view.window()->backingStore()->paintDevice());
    ASSERT_NE(screen, nullptr) << "the offscreen platform's screen is an image";
    const QPoint corner = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    const auto shownAt = [&](const QPointF& itemPoint) {
        return screen->pixelColor(corner + view.mapFromScene(meter.mapToScene(itemPoint))).name().toStdString();
    };
    const QRectF bar = meter.barArea();
    for (const int value : {110, 101, 119, 105, 115}) {
        notify("M0", {value});
        clock.tick();
        const QRectF lit = meter.litRect();
        ASSERT_GT(lit.height(), 4) << "value " << value;
        ASSERT_GT(bar.bottom() - lit.height() - bar.top(), 4) << "value " << value;
        EXPECT_EQ(shownAt(lit.center()), "#00c800") << "value " << value << ": the lit part";
        EXPECT_EQ(shownAt(QPointF(bar.center().x(), lit.top() - 3)), "#282878")
            << "value " << value << ": the bar above it";
    }
    scene.removeItem(&meter);
    scene.removeItem(&background);
}
