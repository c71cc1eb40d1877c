// The page view's repaint per frame: exactly the changed rectangles of
// items, and the cells of a coarse grid for the stretches widgets hand it.

#include "View/Page/PageView.h"
#include "View/Page/RepaintGrid.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QApplication>
#include <QBackingStore>
#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PageViewFixture : public ::testing::Test
{
protected:
    // A page of 20 x 12 small squares, 40 pixels apart.
    PageViewFixture() : scene(0, 0, 800, 480), view(&scene)
    {
        for (int row = 0; row < 12; ++row) {
            for (int column = 0; column < 20; ++column) {
                auto* square = scene.addRect(QRectF(column * 40 + 10, row * 40 + 10, 20, 20), QPen(Qt::NoPen),
                                             QBrush(Qt::darkGray));
                squares.push_back(square);
            }
        }
        view.setFrameShape(QFrame::NoFrame);
        view.setFixedSize(800, 480);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.show();
        frame();
        view.viewport()->installEventFilter(&log);
    }

    // The page's frame: the squares given take a new colour, then the view
    // repaints; the region it repainted.
    QRegion frame(const std::vector<std::size_t>& changed = {}, const QColor& colour = Qt::green)
    {
        for (const std::size_t index : changed)
            squares[index]->setBrush(colour);
        log.regions.clear();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QRegion painted;
        for (const QRegion& region : log.regions)
            painted += region;
        return painted;
    }

    QColor shown(std::size_t index)
    {
        const QImage picture = view.viewport()->grab().toImage();
        return picture.pixelColor(squares[index]->rect().center().toPoint());
    }

    QGraphicsScene scene;
    PageView view;
    std::vector<QGraphicsRectItem*> squares;
    WidgetTest::PaintRegions log;
};

} // namespace

TEST_F(PageViewFixture, ChangesRepaintExactlyTheirRectangles)
{
    // The first and the last square: two rectangles, nothing between.
    const QRegion painted = frame({0, squares.size() - 1});
    EXPECT_EQ(painted.rectCount(), 2);
    EXPECT_FALSE(painted.intersects(squares[21]->rect().toRect()));
    EXPECT_EQ(shown(0), QColor(Qt::green));
    EXPECT_EQ(shown(squares.size() - 1), QColor(Qt::green));
    EXPECT_EQ(shown(21), QColor(Qt::darkGray));
}

// The grid's region: the touched cells of each row as runs, rows with the
// same runs joined, the whole cut to the area.
TEST(RepaintGrid, TouchedCellsMakeRowRunsJoinedIntoBands)
{
    struct Case
    {
        const char* what;
        std::vector<QRect> rects;
        std::vector<QRect> region;
    };
    // Cells of 10 over an area of 45 x 35: the last column and row are cut.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"inside one cell", {QRect(12, 12, 3, 3)}, {QRect(10, 10, 10, 10)}},
        {"across a corner", {QRect(18, 18, 4, 4)}, {QRect(10, 10, 20, 20)}},
        {"neighbours in a row", {QRect(1, 1, 2, 2), QRect(11, 1, 2, 2)}, {QRect(0, 0, 20, 10)}},
        {"a gap in a row", {QRect(1, 1, 2, 2), QRect(21, 1, 2, 2)}, {QRect(0, 0, 10, 10), QRect(20, 0, 10, 10)}},
        {"rows of the same runs", {QRect(1, 1, 2, 2), QRect(1, 11, 2, 2)}, {QRect(0, 0, 10, 20)}},
        {"rows of other runs",
         {QRect(1, 1, 2, 2), QRect(11, 11, 2, 2)},
         {QRect(0, 0, 10, 10), QRect(10, 10, 10, 10)}},
        {"past the area", {QRect(38, 28, 100, 100)}, {QRect(30, 20, 15, 15)}},
        {"wholly outside", {QRect(50, 0, 5, 5), QRect(-9, -9, 5, 5)}, {}},
    };
    RepaintGrid grid(10);
    for (const Case& c : cases) {
        grid.reset(QSize(45, 35));
        for (const QRect& rect : c.rects)
            grid.add(rect);
        const QRegion region = grid.region();
        const std::vector<QRect> got(region.begin(), region.end());
        EXPECT_EQ(got, c.region) << c.what;
    }
}

// A stretch handed to the view outside a frame's hand-over is repainted
// once the event loop runs, as the cells it touches where the view shows it
// then (here scrolled by 100 pixels and scaled by 2).
TEST_F(PageViewFixture, AStretchHandedOverOutsideAFrameIsRepaintedOnTheNextPass)
{
    scene.setSceneRect(0, 0, 1600, 960);
    view.setTransform(QTransform::fromScale(2, 2));
    view.horizontalScrollBar()->setValue(100);
    view.verticalScrollBar()->setValue(0);
    frame();
    log.regions.clear();
    const int cell = PageView::repaintCell;
    view.repaintInFrame(QRectF(80 + cell / 2, 5, 1, 1));
    view.repaintInFrame(QRectF(80 + cell / 2, 6, 1, 1));
    EXPECT_TRUE(log.regions.empty()) << "nothing until the event loop runs";
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(log.regions.size(), 1u) << "both in one repaint";
    // Scene x 80 + cell / 2 is viewport x 2 * (80 + cell / 2) - 100 = 60 + cell:
    // the second column of cells; y 10 .. 14 the first row.
    const QRect cellShown(cell, 0, cell, cell);
    EXPECT_EQ(log.regions.front(), QRegion(cellShown));
}

namespace {

// A square whose colour changes without asking for a repaint: like a
// meter's stretch, the change reaches the screen only through the view.
class QuietSquare : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    void recolour(const QColor& colour) { m_colour = colour; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->fillRect(rect(), m_colour);
    }

private:
    QColor m_colour = Qt::darkGray;
};

} // namespace

// Changes handed to the view outside a frame's hand-over, pass after pass of
// the event loop (two in the first pass): each pass repaints every change
// handed over before it, not only the first pass or the first change.
TEST_F(PageViewFixture, EveryChangeHandedOverOutsideAFrameIsRepainted)
{
    std::vector<std::unique_ptr<QuietSquare>> quiet;
    for (const std::size_t index : {0, 47, 118, 239}) {
        quiet.push_back(std::make_unique<QuietSquare>(squares[index]->rect()));
        quiet.back()->setZValue(1);
        scene.addItem(quiet.back().get());
    }
    frame();
    const std::vector<std::vector<std::size_t>> passes = {{0, 1}, {2}, {3}, {0}};
    const QColor colours[] = {Qt::red, Qt::blue, Qt::yellow, Qt::cyan};
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        for (const std::size_t changed : passes[pass]) {
            quiet[changed]->recolour(colours[pass]);
            view.repaintInFrame(quiet[changed]->sceneBoundingRect());
        }
        const QRegion painted = frame();
        // What the window shows, not a fresh rendering of the view.
        const auto* screen = dynamic_cast<const QImage*>(view.window()->backingStore()->paintDevice());
        ASSERT_NE(screen, nullptr) << "the offscreen platform's screen is an image";
        for (const std::size_t changed : passes[pass]) {
            const QPoint centre = view.mapFromScene(quiet[changed]->rect().center());
            EXPECT_TRUE(painted.contains(centre)) << "pass " << pass << ", square " << changed;
            EXPECT_EQ(screen->pixelColor(view.viewport()->mapTo(view.window(), centre)).name().toStdString(),
                      colours[pass].name().toStdString())
                << "pass " << pass << ", square " << changed;
        }
    }
    for (auto& square : quiet)
        scene.removeItem(square.get());
}
