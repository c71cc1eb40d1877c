// The demo's first page against a simulated mixer on its own loopback
// address, through the real controller: pressing the on/off button sends
// the set line and the device's echo turns the button on; dragging the
// fader sends values at the drag's pace and the final position at the
// release.

#include "View/Widgets/Button.h"
#include "View/Widgets/Slider.h"
#include "tests/Widgets/DemoPageOnDevsim.h"

namespace {

using namespace WidgetTest;

TEST_F(DemoPageOnDevsim, OnOffPressReachesTheDeviceAndItsEchoTurnsTheButtonOn)
{
    Button& button = widgetNamed<Button>("Ch 1 On");
    ASSERT_TRUE(eventually([&] { return button.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_TRUE(eventually([&] { return button.touchState() == "OffReleased"; })) << button.touchState();
    const QPoint centre = view.mapFromScene(button.mapToScene(QPointF(80, 40)));
    const std::string setOn = std::string("set ") + DemoProject::ChannelOnAddress + " 1";
    // The device layer may drop a request while its lists are busy: like an
    // operator, press again until the device has it.
    bool received = false;
    for (int attempt = 0; attempt < 10 && !received; ++attempt) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        received = eventually([&] { return simulator->waitForExactLine(setOn, 1ms); }, 1s);
    }
    ASSERT_TRUE(received) << ::testing::PrintToString(simulator->receivedLines()) << " state " << button.touchState();
    EXPECT_TRUE(eventually([&] { return button.touchState() == "OnReleased"; })) << button.touchState();
}

TEST_F(DemoPageOnDevsim, FaderDragSendsAtItsPaceAndTheFinalPositionAtTheRelease)
{
    Slider& fader = widgetNamed<Slider>("Ch 1 Level");
    ASSERT_TRUE(eventually([&] { return fader.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_FALSE(fader.rangeValues().empty());
    const std::string setLevel = std::string("set ") + DemoProject::ChannelLevelAddress + " ";
    const std::size_t before = linesStartingWith(setLevel);
    const QRectF box = fader.mapRectToScene(QRectF(0, 0, 100, 560));
    const auto at = [&](double fromBottom) {
        return view.mapFromScene(QPointF(box.center().x(), box.bottom() - fromBottom));
    };
    const int knobAt = fader.knobPosition();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(knobAt));
    // A burst of moves up to the top: the first is sent, the rest fall in
    // its 50-ms window; the release sends where the pointer rests.
    for (int step = 1; step <= 10; ++step)
        WidgetTest::dragTo(view.viewport(), at(knobAt + step * 60));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(knobAt + 600));
    EXPECT_TRUE(simulator->waitForExactLine(setLevel + "1000", 5s)) << "the top of the range, 10 dB";
    EXPECT_TRUE(eventually([&] { return fader.rangeValues()[std::size_t(fader.currentIndex())] == 1000; }))
        << "the device's answer moves the knob";
    EXPECT_EQ(linesStartingWith(setLevel) - before, 2u) << "one value per 50 ms, then the release";
}

} // namespace
