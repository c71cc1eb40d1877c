// The page view's repaint per frame: exactly the changed rectangles.

#include "View/Page/PageView.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QApplication>
#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPen>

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
