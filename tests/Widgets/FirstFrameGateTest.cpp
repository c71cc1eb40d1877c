// Work held until the page is on the screen: it runs once, after the page
// view's next paint; without one, when the fallback has passed.

#include "View/Page/FirstFrameGate.h"
#include "View/Page/PageView.h"

#include <QApplication>
#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>

#include <gtest/gtest.h>

#include <chrono>

namespace {

class FirstFrameGateFixture : public ::testing::Test
{
protected:
    FirstFrameGateFixture() : scene(0, 0, 200, 100), view(&scene)
    {
        square = scene.addRect(QRectF(10, 10, 20, 20), QPen(Qt::NoPen), QBrush(Qt::darkGray));
        view.setFixedSize(200, 100);
        view.show();
        settle();
    }

    // The event loop's passes a changed square needs to be painted and what
    // the paint posted to run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QGraphicsScene scene;
    PageView view;
    QGraphicsRectItem* square = nullptr;
};

} // namespace

TEST_F(FirstFrameGateFixture, RunsItsWorkOnceAfterThePageViewPaints)
{
    FirstFrameGate gate(std::chrono::hours(1));
    int runs = 0;
    gate.hold([&runs] { ++runs; });
    settle();
    EXPECT_EQ(runs, 0) << "nothing painted yet";
    square->setBrush(Qt::green);
    settle();
    EXPECT_EQ(runs, 1) << "after the paint";
    EXPECT_FALSE(gate.isHolding());
    square->setBrush(Qt::blue);
    settle();
    EXPECT_EQ(runs, 1) << "only once";
}

TEST_F(FirstFrameGateFixture, WithoutAPaintRunsItsWorkWhenTheFallbackHasPassed)
{
    FirstFrameGate gate(std::chrono::milliseconds(0));
    int runs = 0;
    gate.hold([&runs] { ++runs; });
    settle();
    EXPECT_EQ(runs, 1);
}
