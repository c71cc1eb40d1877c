// The demo's value widgets against a simulated mixer through the real
// controller: turning the gain dial sends values at the drag's pace and the
// resting step at the release; a level typed on the keypad reaches the
// device, and the level display shows the device's answer.

#include "View/Widgets/Dial.h"
#include "View/Widgets/InputValueDialog.h"
#include "View/Widgets/KeyButton.h"
#include "View/Widgets/LineEdit.h"
#include "View/Widgets/Value.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Widgets/DemoPageOnDevsim.h"
#include "tests/Widgets/RequestsHandedOn.h"
#include "tools/demofile/DemoValueWidgets.h"

#include <cmath>

namespace {

using namespace WidgetTest;
using namespace std::chrono_literals;

TEST_F(DemoPageOnDevsim, TurningTheDialSendsAtItsPaceAndTheRestingStepAtTheRelease)
{
    Dial& dial = widgetNamed<Dial>(DemoValueWidgets::GainDialName);
    ASSERT_TRUE(eventually([&] { return dial.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_EQ(dial.steps().size(), 13u);
    // The pace's clock stands still: after the first send every move falls
    // in its window.
    const auto frozen = std::chrono::steady_clock::now();
    dial.setClock([frozen] { return frozen; });
    // The dial's own rectangle (its bounding rectangle also holds its captions
    // and status icon).
    const QRectF box = dial.mapRectToScene(dial.shape().boundingRect());
    const auto at = [&](double angle) {
        const double r = angle * 3.14159265358979323846 / 180;
        return view.mapFromScene(box.center() + QPointF(60 * std::cos(r), 60 * std::sin(r)));
    };
    const double knob = dial.startAngle() + dial.positionOfIndex(dial.currentIndex());
    const std::string setGain = std::string("set ") + DemoValueWidgets::GainAddress + " ";
    const std::size_t before = linesStartingWith(setGain);
    const auto handedOn = std::make_shared<RequestsHandedOn>(facade->controller());
    facade->controller().setRequestSender(handedOn);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(knob));
    for (double angle = knob + 5; angle <= dial.startAngle() + 280; angle += 5)
        dragTo(view.viewport(), at(angle));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(dial.startAngle() + 280));
    EXPECT_TRUE(simulator->waitForExactLine(setGain + "6000", 5s)) << "where the pointer rests, 60.0 dB";
    EXPECT_TRUE(eventually([&] { return dial.steps()[std::size_t(dial.currentIndex())] == 6000; }))
        << "the device's answer turns the knob";
    EXPECT_EQ(handedOn->setsOf(DemoValueWidgets::GainAddress), 2u) << "one value per 50 ms, then the release";
    // The device gets the resting step; the first value too, unless it was
    // still waiting when the release's replaced it.
    EXPECT_LE(linesStartingWith(setGain) - before, 2u);
}

TEST_F(DemoPageOnDevsim, ALevelTypedOnTheKeypadReachesTheDeviceAndTheDisplayShowsIt)
{
    LineEdit& entry = widgetNamed<LineEdit>(DemoValueWidgets::LevelEntryName);
    Value& display = widgetNamed<Value>(DemoValueWidgets::LevelDisplayName);
    ASSERT_TRUE(eventually([&] { return entry.statusIndicator()->deviceStatus() == StatusIndicator::Normal; }));
    ASSERT_TRUE(eventually([&] { return !display.displayedText().isEmpty(); }));
    onNextDialog<InputValueDialog>([](InputValueDialog& keypad) {
        const auto press = [&](const QString& text) {
            for (KeyButton* key : keypad.findChildren<KeyButton*>())
                if (key->text() == text)
                    key->click();
        };
        for (const char* key : {"-", "1", "5", "OK"})
            press(QString::fromLatin1(key));
    });
    const QPoint centre = view.mapFromScene(entry.mapToScene(entry.shape().boundingRect().center()));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    const std::string setLevel = std::string("set ") + DemoProject::ChannelLevelAddress + " -1500";
    EXPECT_TRUE(simulator->waitForExactLine(setLevel, 5s)) << ::testing::PrintToString(simulator->receivedLines());
    EXPECT_TRUE(eventually([&] { return display.displayedText() == "-15.0dB"; }))
        << display.displayedText().toStdString();
    EXPECT_EQ(entry.displayedText(), "-15.0dB");
}

} // namespace
