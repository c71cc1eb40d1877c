// The page view's repaint per frame: the exact changed rectangles while
// they are few, their bounding rectangle after a frame whose region grew
// complex, and the exact region again once a probe finds the changes few.

#include "View/Page/PageView.h"

#include <QApplication>
#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPaintEvent>
#include <QPen>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the region of every repaint of the viewport.
class RepaintLog : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;
};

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

    std::vector<std::size_t> allSquares() const
    {
        std::vector<std::size_t> all;
        for (std::size_t i = 0; i < squares.size(); ++i)
            all.push_back(i);
        return all;
    }

    QColor shown(std::size_t index)
    {
        const QImage picture = view.viewport()->grab().toImage();
        return picture.pixelColor(squares[index]->rect().center().toPoint());
    }

    QGraphicsScene scene;
    PageView view;
    std::vector<QGraphicsRectItem*> squares;
    RepaintLog log;
};

} // namespace

TEST_F(PageViewFixture, FewChangesRepaintExactlyTheirRectangles)
{
    // The first and the last square: two rectangles, nothing between.
    const QRegion painted = frame({0, squares.size() - 1});
    EXPECT_EQ(painted.rectCount(), 2);
    EXPECT_FALSE(painted.intersects(squares[21]->rect().toRect()));
    EXPECT_EQ(shown(0), QColor(Qt::green));
    EXPECT_EQ(shown(squares.size() - 1), QColor(Qt::green));
    EXPECT_EQ(shown(21), QColor(Qt::darkGray));
}

TEST_F(PageViewFixture, AFrameOfChangesAcrossThePageMakesTheNextRepaintOneRectangle)
{
    // Every square changes: a region of hundreds of rectangles.
    EXPECT_GT(frame(allSquares()).rectCount(), PageView::kComplexRegion);
    // The next frame changes two far apart: one rectangle covering both, and
    // every square between shows as it stands.
    const QRegion painted = frame({0, squares.size() - 1}, Qt::red);
    EXPECT_EQ(painted.rectCount(), 1);
    EXPECT_TRUE(painted.contains(squares[21]->rect().toRect()));
    EXPECT_EQ(shown(0), QColor(Qt::red));
    EXPECT_EQ(shown(squares.size() - 1), QColor(Qt::red));
    EXPECT_EQ(shown(21), QColor(Qt::green));
}

TEST_F(PageViewFixture, AfterTheProbeIntervalFewChangesRepaintExactlyAgain)
{
    frame(allSquares());
    for (int i = 0; i < PageView::kProbeFrames; ++i)
        EXPECT_EQ(frame({0, squares.size() - 1}, i % 2 ? Qt::red : Qt::blue).rectCount(), 1) << "repaint " << i;
    // The probe: the exact region again, which is simple, and it stays so.
    EXPECT_EQ(frame({0, squares.size() - 1}).rectCount(), 2);
    EXPECT_EQ(frame({0, squares.size() - 1}, Qt::red).rectCount(), 2);
}
