// What a page's cached layers keep together: a page of many large widgets,
// each of its own look, stays within the budget of kept layer pixmaps; a
// page that fits keeps every layer; a layer whose pixmap the budget took
// back is drawn anew and shows the same pixels; and the pixmaps let go are
// the ones used least recently, a shared one counted once.

#include "Model/PropertyKeys.h"
#include "Platform/TerminationSignals.h"
#include "View/Page/PageView.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Meter.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Widgets/SharedLayerPixmaps.h"
#include "View/Widgets/StaticLayerCache.h"
#include "tests/Widgets/BudgetOf.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QCoreApplication>
#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <vector>

using namespace WidgetTest;

namespace {

// A display-only meter of `size` at `at` with a scale of its own, its bar
// unlit in `off` and lit in `on`.
DictionaryType meterProperties(const QPoint& at, const QSize& size, const QColor& off, const QColor& on)
{
    DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_METER");
    p.set(WIDGET_APPEARANCE_POSITIONX, 0, at.x());
    p.set(WIDGET_APPEARANCE_POSITIONY, 0, at.y());
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, size.width());
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, size.height());
    p.set(WIDGET_APPEARANCE_METER_BARWIDTH, 0, size.width() / 2);
    p.set(WIDGET_APPEARANCE_OFFCOLOR, 0, DefaultWidgetProperties::colorProperties(off.red(), off.green(), off.blue(), 255));
    p.set(WIDGET_APPEARANCE_ONCOLOR, 0, DefaultWidgetProperties::colorProperties(on.red(), on.green(), on.blue(), 255));
    p.set(WIDGET_LABEL_VISIBLE, 0, false);
    return p;
}

// A page of meters in a page view that shows the page `scale` times its
// size, each meter's colours a little different from every other's.
class MeterPage
{
public:
    MeterPage(const QSize& page, qreal scale, int count, const QSize& meterSize, const QSize& spacing)
        : scene(0, 0, page.width(), page.height())
        , view(&scene)
    {
        const int columns = std::max(1, (page.width() - meterSize.width()) / spacing.width() + 1);
        for (int i = 0; i < count; ++i) {
            const QPoint at((i % columns) * spacing.width(), (i / columns) * spacing.height());
            const QColor off(20 + i % 200, 40 + (i * 7) % 200, 60);
            const QColor on(200, 30 + i % 200, 10 + (i * 3) % 200);
            properties.push_back(meterProperties(at, meterSize, off, on));
            meters.push_back(std::make_unique<Meter>(properties.back(), false));
            scene.addItem(meters.back().get());
        }
        view.setFrameShape(QFrame::NoFrame);
        // The page view paints opaquely: where no meter stands, a frame
        // shows the view's background, as in the kiosk, not whatever the
        // grab's memory held.
        view.setBackgroundBrush(Qt::lightGray);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFixedSize((QSizeF(page) * scale).toSize());
        view.setTransform(QTransform::fromScale(scale, scale));
    }

    ~MeterPage()
    {
        for (auto& meter : meters)
            scene.removeItem(meter.get());
    }

    // The whole view painted, as a frame of the screen.
    QImage frame() { return view.viewport()->grab().toImage(); }

    int layerBuilds() const
    {
        int builds = 0;
        for (const auto& meter : meters)
            builds += meter->layerBuilds();
        return builds;
    }

    // The bytes of the different static layer pixmaps the meters hold.
    std::size_t heldStaticBytes() const
    {
        std::map<qint64, std::size_t> held;
        for (const auto& meter : meters) {
            const QPixmap& pixmap = meter->staticLayer().pixmap();
            if (!pixmap.isNull())
                held[pixmap.cacheKey()] = std::size_t(pixmap.width()) * std::size_t(pixmap.height()) * 4;
        }
        std::size_t bytes = 0;
        for (const auto& [key, size] : held)
            bytes += size;
        return bytes;
    }

    std::vector<DictionaryType> properties;
    QGraphicsScene scene;
    PageView view;
    std::vector<std::unique_ptr<Meter>> meters;
};

} // namespace

// A page of 120 meters of 1000 x 1000 pixels on a page of 1920 x 1080 shown
// at half its size, each of its own colours: kept whole, each meter's layer
// would take about a megabyte, 120 in all against the budget of the
// screen (64 MiB here). Built and painted twice, the page keeps its layers
// within the budget, and what shows is what the meters paint straight.
TEST(PageLayers, APageOfManyLargeMetersKeepsItsLayersWithinTheBudget)
{
    const std::size_t budget = PixmapBudget::current().budget();
    MeterPage page(QSize(1920, 1080), 0.5, 120, QSize(1000, 1000), QSize(46, 8));
    page.view.show();
    QCoreApplication::processEvents();
    for (int paint = 0; paint < 2; ++paint) {
        const QImage shown = page.frame();
        EXPECT_LE(SharedLayerPixmaps::current().keptBytes(), budget) << "paint " << paint;
        EXPECT_LE(page.heldStaticBytes(), budget) << "paint " << paint;
        if (paint == 1) {
            // The front meter (the last one added) over every meter behind
            // it: its bar shows what the same meter paints alone.
            const Meter& front = *page.meters.back();
            Meter alone(page.properties.back(), false);
            const QImage straight = render(shown.size(), [&](QPainter& painter) {
                painter.setTransform(front.sceneTransform() * page.view.viewportTransform());
                alone.paint(&painter, nullptr, nullptr);
            });
            const QRect bar =
                page.view.mapFromScene(front.mapRectToScene(front.barArea())).boundingRect().adjusted(1, 1, -1, -1);
            ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(bar));
            EXPECT_EQ(shown.copy(bar), straight.copy(bar).convertToFormat(shown.format()));
        }
    }
    EXPECT_GT(page.layerBuilds(), int(page.meters.size())) << "layers past the budget were drawn anew";
}

// A page whose layers fit the budget (a screen full of meters, each of its
// own colours) keeps every one: a second paint of the whole page draws none
// anew, and shows the same.
TEST(PageLayers, APageWithinTheBudgetKeepsEveryLayer)
{
    // Meters over the whole of a 1920 x 1080 screen.
    MeterPage page(QSize(1920, 1080), 1.0, 108, QSize(50, 340), QSize(53, 360));
    page.view.show();
    QCoreApplication::processEvents();
    const QImage first = page.frame();
    const int builds = page.layerBuilds();
    EXPECT_GE(builds, int(page.meters.size()));
    EXPECT_LE(SharedLayerPixmaps::current().keptBytes(), PixmapBudget::current().budget());
    const QImage second = page.frame();
    EXPECT_EQ(page.layerBuilds(), builds) << "no layer drawn twice";
    EXPECT_EQ(second, first);
}

// A meter whose layers the budget took back (a smaller budget, another
// meter's new layers) draws them anew at its next paint, and shows exactly
// the pixels it showed with them kept.
TEST(PageLayers, AMeterWhoseLayerWasTakenBackPaintsTheSamePixels)
{
    const auto painted = [](Meter& meter) {
        const QRectF box = meter.boundingRect();
        return render(box.size().toSize(), [&](QPainter& painter) {
            painter.translate(-box.topLeft());
            meter.paint(&painter, nullptr, nullptr);
        });
    };
    Meter meter(meterProperties(QPoint(0, 0), QSize(60, 300), QColor(30, 60, 90), QColor(220, 90, 20)), false);
    Meter other(meterProperties(QPoint(0, 0), QSize(60, 300), QColor(90, 60, 30), QColor(20, 90, 220)), false);
    const QImage kept = painted(meter);
    const int builds = meter.layerBuilds();
    ASSERT_TRUE(meter.staticLayer().isCached());
    {
        // Room for no more than one drawing, the newest.
        BudgetOf budget(1);
        painted(other);
        EXPECT_FALSE(meter.staticLayer().isCached()) << "taken back";
        EXPECT_TRUE(meter.staticLayer().pixmap().isNull());
    }
    EXPECT_EQ(painted(meter), kept);
    EXPECT_GT(meter.layerBuilds(), builds) << "drawn anew";
    EXPECT_TRUE(meter.staticLayer().isCached());
}

// The pixmaps let go for a new drawing are the ones painted least recently;
// a pixmap layers share counts once; a pixmap no layer holds is let go at
// once.
TEST(PageLayers, TheBudgetLetsGoOfTheLeastRecentlyUsedAndCountsASharedPixmapOnce)
{
    const QRectF rect(0, 0, 50, 40);
    const std::size_t layerBytes = 50 * 40 * 4;
    const auto paint = [&rect](StaticLayerCache& layer, const QColor& colour) {
        render(QSize(60, 50), [&](QPainter& painter) {
            layer.paint(&painter, rect, [&](QPainter& p) { p.fillRect(rect, colour); });
        });
    };
    const std::size_t before = SharedLayerPixmaps::current().keptBytes();
    // Room for three of these layers beside what is kept already.
    BudgetOf budget(before + 3 * layerBytes);
    StaticLayerCache red, sameRed, green, blue, white;
    paint(red, Qt::red);
    paint(sameRed, Qt::red);
    EXPECT_EQ(SharedLayerPixmaps::current().keptBytes(), before + layerBytes) << "one pixmap for two layers";
    EXPECT_EQ(red.pixmap().cacheKey(), sameRed.pixmap().cacheKey());
    paint(green, Qt::green);
    paint(blue, Qt::blue);
    EXPECT_EQ(SharedLayerPixmaps::current().keptBytes(), before + 3 * layerBytes);
    // Red was painted first, but again now: green is the least recent.
    paint(sameRed, Qt::red);
    paint(white, Qt::white);
    EXPECT_TRUE(red.isCached());
    EXPECT_TRUE(sameRed.isCached());
    EXPECT_FALSE(green.isCached());
    EXPECT_TRUE(blue.isCached());
    EXPECT_TRUE(white.isCached());
    EXPECT_EQ(SharedLayerPixmaps::current().keptBytes(), before + 3 * layerBytes);
    white.invalidate();
    EXPECT_EQ(SharedLayerPixmaps::current().keptBytes(), before + 2 * layerBytes) << "held by no layer";
    red.invalidate();
    EXPECT_EQ(SharedLayerPixmaps::current().keptBytes(), before + 2 * layerBytes) << "still held by the other red layer";
}

// Once a quit signal has come, a frame draws no layer anew: a page of many
// large layers does not keep the event loop from taking the quit. Before
// it, the same page draws its layers.
TEST(PageLayers, AFrameAfterAQuitSignalDrawsNoLayerAnew)
{
    Platform::TerminationSignals signals;
    ASSERT_TRUE(signals.isActive());
    for (const bool signalled : {false, true}) {
        SCOPED_TRACE(signalled ? "after SIGTERM" : "before");
        if (signalled) {
            ASSERT_EQ(::raise(SIGTERM), 0);
        }
        MeterPage page(QSize(1920, 1080), 0.5, 40, QSize(400, 400), QSize(150, 150));
        page.frame();
        EXPECT_EQ(page.layerBuilds(), signalled ? 0 : 40);
    }
    EXPECT_EQ(signals.take(), SIGTERM);
}
