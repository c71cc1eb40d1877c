// The demo's first page against a simulated mixer on its own loopback
// address, through the real controller: pressing the on/off button sends
// the set line and the device's echo turns the button on; dragging the
// fader sends values at the drag's pace and the final position at the
// release; the recall button, once confirmed, recalls the mixer's scene.

#include "View/Dialogs/CustomMessageBox.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Widgets/DemoPageOnDevsim.h"
#include "tests/Widgets/RequestsHandedOn.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

TEST_F(DemoPageOnDevsim, OnOffPressReachesTheDeviceAndItsEchoTurnsTheButtonOn)
{
    Button& button = widgetNamed<Button>("Ch 1 On");
    ASSERT_TRUE(eventually([&] { return button.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_TRUE(eventually([&] { return button.touchState() == "OffReleased"; })) << button.touchState();
    const QPoint centre = view.mapFromScene(button.mapToScene(QPointF(80, 40)));
    const std::string setOn = std::string("set ") + DemoProject::ChannelOnAddress + " 1";
    // One press: a press that does not reach the device is a fault.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(eventually([&] { return simulator->waitForExactLine(setOn, 1ms); }))
        << ::testing::PrintToString(simulator->receivedLines()) << " state " << button.touchState();
    EXPECT_TRUE(eventually([&] { return button.touchState() == "OnReleased"; })) << button.touchState();
}

// The recall button asks first; answered Yes, it sends the mixer's scene
// recall, the scene bank and number, and sets no parameter of the channel.
TEST_F(DemoPageOnDevsim, RecallPressedAndConfirmedRecallsTheMixersScene)
{
    Button& button = widgetNamed<Button>("Recall");
    ASSERT_TRUE(eventually([&] { return button.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    QString question;
    onNextDialog<CustomMessageBox>([&question](CustomMessageBox& box) {
        question = box.textLabel()->text();
        box.buttonBox()->button(QDialogButtonBox::Yes)->click();
    });
    const QPoint centre = view.mapFromScene(button.mapToScene(QPointF(80, 40)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(question.toStdString(), "Recall scene 2?");
    EXPECT_TRUE(simulator->waitForExactLine("ssrecall_ex scene 2", 5s))
        << ::testing::PrintToString(simulator->receivedLines());
    EXPECT_EQ(linesStartingWith("set "), 0u) << ::testing::PrintToString(simulator->receivedLines());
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
    const auto handedOn = std::make_shared<RequestsHandedOn>(facade->controller());
    facade->controller().setRequestSender(handedOn);
    const Slider::Clock::time_point instant = Slider::Clock::now();
    fader.setClock([instant] { return instant; });
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(knobAt));
    // A burst of moves up to the top within one instant: the first is sent,
    // the rest fall in its 50-ms window; the release sends where the pointer
    // rests.
    for (int step = 1; step <= 10; ++step)
        WidgetTest::dragTo(view.viewport(), at(knobAt + step * 60));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(knobAt + 600));
    EXPECT_TRUE(simulator->waitForExactLine(setLevel + "1000", 5s)) << "the top of the range, 10 dB";
    EXPECT_TRUE(eventually([&] { return fader.rangeValues()[std::size_t(fader.currentIndex())] == 1000; }))
        << "the device's answer moves the knob";
    // The refresh of a page change reads the value and its text again; the
    // text reply carries the raw value 0, which must not move the knob. The
    // recorder registers after the fader's binding under the same
    // behaviour, so it hears each value after the binding has passed it on.
    const std::string behavior = facade->getBehavior(DemoProject::DeviceModel, DemoProject::channelOneKey(DemoProject::ChannelLevelId));
    ControllerTest::ParamRecorder recorder;
    facade->registerParameter(deviceId, DemoProject::ChannelLevelAddress, behavior, &recorder);
    facade->controller().refreshAllDevices();
    ASSERT_TRUE(eventually([&] {
        const auto calls = recorder.log.calls();
        return std::any_of(calls.begin(), calls.end(), [](const std::string& call) { return call.rfind("raw 2 ", 0) == 0; });
    })) << ::testing::PrintToString(recorder.log.calls());
    QCoreApplication::processEvents();
    facade->unregisterParameter(deviceId, DemoProject::ChannelLevelAddress, behavior, &recorder);
    EXPECT_EQ(fader.rangeValues()[std::size_t(fader.currentIndex())], 1000) << "the text reply left the knob alone";
    EXPECT_EQ(handedOn->setsOf(DemoProject::ChannelLevelAddress), 2u) << "one value per 50 ms, then the release";
    // The device gets the release's value; the first one too, unless it was
    // still waiting when the release's replaced it.
    EXPECT_LE(linesStartingWith(setLevel) - before, 2u);
}

} // namespace
