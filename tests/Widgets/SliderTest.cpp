// The slider against a recording controller link: its value table and
// range, placing device values, the drag's pace and its final position, the
// control's several parameters, and painting.

#include "Model/PropertyKeys.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Slider.h"
#include "View/Widgets/SliderControl.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

using Events = std::vector<std::string>;

// Tests call build() with a set of properties, put the knob somewhere with report(), drive the
// view's viewport or the slider itself, and then compare sent() or the slider's state. Values move
// through the recording link in both directions, so a sent value comes back as a device value only
// when the test reports one.
class SliderFixture : public ::testing::Test
{
protected:
    SliderFixture()
    {
        link.deviceModels[7] = "DZM";
        RecordingControllerLink::Parameter fader;
        // The texts and the contact values run in parallel: entry 3 is the text "-10" and the
        // value -1000. Bounds are given as texts, while report() and sent() deal in contact
        // values.
        fader.values = {"-inf", "-30", "-20", "-10", "0", "5", "10"};
        fader.contactValues = {-32768, -3000, -2000, -1000, 0, 500, 1000};
        fader.unit = "dB";
        fader.means = "Input";
        fader.scales["a"] = {{2, "-20"}, {4, "0"}, {99, "beyond the table"}};
        // The key joins the model set for device 7 above with the parameter id that properties()
        // assigns, so both have to match for the slider to find this table.
        link.parameters[{"DZM", "InCh/Fader"}] = fader;
        view.setFixedSize(300, 400);
        view.setSceneRect(0, 0, 300, 400);
    }

    // A vertical slider at (50, 50), 60 x 300, over "-30" .. "5 dB".
    DictionaryType properties(int parameters = 1) const
    {
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_SLIDER");
        p.set(WIDGET_APPEARANCE_POSITIONX, 0, 50);
        p.set(WIDGET_APPEARANCE_POSITIONY, 0, 50);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 60);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 300);
        p.set(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH, 0, 30);
        p.set(WIDGET_APPEARANCE_SLIDER_SLITWIDTH, 0, 8);
        p.set(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE, 0, std::string("ID_RESSTR_LISTS_KNOBSTYLE_CIRCLE"));
        p.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, std::string("-30"));
        // The lower bound is written without the unit and this one with it; both forms find their
        // entry, so the range runs from -3000 to 500.
        p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("5dB"));
        // Parameters differ in their address alone, F0, F1 and so on, and share the device and the
        // value table. With a count of 0 the loop assigns nothing, which gives an unassigned
        // slider.
        for (int i = 0; i < parameters; ++i) {
            p.set(WIDGET_CONTROL_DEVICEID, unsigned(i), 7);
            p.set(WIDGET_CONTROL_PARAMETERADDRESS, unsigned(i), "F" + std::to_string(i));
            p.set(WIDGET_CONTROL_PARAMETERID, unsigned(i), std::string("InCh/Fader"));
            p.set(WIDGET_CONTROL_COMPONENTLABEL, unsigned(i), std::string());
        }
        return p;
    }

    // Can be called again within one test: the new slider is created first, then reset() deletes
    // the old one, whose destructor takes it out of the scene.
    void build(const DictionaryType& p)
    {
        slider.reset(static_cast<Slider*>(createWidget(p, true).release()));
        // A fatal assertion leaves just this function, not the test that called it, so a test
        // would go on after a failure here.
        ASSERT_TRUE(slider);
        // The lambda reads the member at each call, so a test that advances now moves the slider's
        // time without building it again.
        slider->setClock([this] { return now; });
        scene.addItem(slider.get());
        view.show();
        processQueuedCalls();
        // Drops what the link recorded during construction and the first showing, so that sent()
        // starts empty for the test.
        link.clearEvents();
    }

    // Plays the device's part: it hands the raw value to the observers of one address on device 7,
    // then runs the queued calls, so the slider's state can be checked as soon as this returns.
    void report(int index, int value)
    {
        link.registry.forEachObserver(7, "F" + std::to_string(index),
                                      [&](IParamObserver& o) { o.notifyRawValue(0, value, std::string()); });
        processQueuedCalls();
    }

    // The view point of the knob's centre; `along` moves it up the track.
    QPoint knobPoint(int along = 0) const
    {
        // The knob position counts from the lower end of the track, while scene y grows downwards,
        // hence the subtraction from 350. A position of 15 would give y 335, and an along of 100
        // then y 235. The result depends on where the knob stands at the moment of the call.
        const int fromStart = slider->knobPosition();
        return view.mapFromScene(QPointF(50 + 30, 50 + 300 - fromStart - along));
    }

    // Shortens the recorded "set" lines to their second word, the value, and their last word, the
    // address: a line "set -2000 ... F0" becomes "-2000 F0". Other events are left out, and the
    // order of sending is kept.
    Events sent() const
    {
        Events lines;
        for (const std::string& line : link.events())
            if (line.rfind("set ", 0) == 0)
                lines.push_back(line.substr(4, line.find(' ', 4) - 4) + " " + line.substr(line.rfind(' ') + 1));
        return lines;
    }

    // The slider's clock; it stands still unless a test moves it.
    Slider::Clock::time_point now = Slider::Clock::now();
    RecordingControllerLink link;
    QGraphicsScene scene;
    QGraphicsView view {&scene};
    // Declared last so that it is destroyed first. The scene also takes ownership of an added
    // item; since the item removes itself from the scene when deleted, the scene has nothing left
    // to delete a second time.
    std::unique_ptr<Slider> slider;
};

TEST_F(SliderFixture, TheRangeRunsBetweenTheBoundsAndDeviceValuesShowTheNearestEntry)
{
    build(properties());
    // Five of the seven entries remain: "-inf" lies below the lower bound and "10" above the upper
    // one. Both bounds belong to the range.
    EXPECT_EQ(slider->rangeValues(), (std::vector<int> {-3000, -2000, -1000, 0, 500}));
    struct Row
    {
        int reported;
        int index;
    };
    // Indices count from the lower bound. -1500 is equally far from -2000 and -1000 and goes to
    // the later entry, index 2, while -1600 is 400 from -2000 and 600 from -1000 and goes to index
    // 1. Values outside the range stop at its ends.
    for (const Row& row : {Row {-1000, 2}, Row {-1500, 2}, Row {-1600, 1}, Row {400, 4}, Row {99999, 4},
                           Row {-32768, 0}}) {
        report(0, row.reported);
        EXPECT_EQ(slider->currentIndex(), row.index) << row.reported;
    }
}

// A device value goes to the nearest entry of the range however the table
// runs: up, down, or neither way (the first entry after the first one that
// reaches the value, or the one before it when nearer).
TEST_F(SliderFixture, DeviceValuesShowTheNearestEntryWhicheverWayTheTableRuns)
{
    struct Row
    {
        int reported;
        // Counts within the range, not within the whole table: in the table that runs down, index
        // 0 is "5", the entry at the upper bound, and not "10".
        int index;
    };
    struct Table
    {
        const char* name;
        std::vector<std::string> texts;
        std::vector<std::int32_t> contacts;
        std::string lower;
        std::string upper;
        std::vector<Row> rows;
    };
    // In the unordered table 100 shows index 0 although entry 2 holds exactly 100: the first entry
    // to reach it is 300 at index 1, and the 0 before that is nearer. 150 is equally far from 0
    // and 300 and goes to the later one, index 1.
    const Table tables[] = {
        {"down", {"10", "5", "0", "-10", "-20", "-30", "-inf"}, {1000, 500, 0, -1000, -2000, -3000, -32768}, "5dB",
         "-30", {{600, 0}, {-1500, 3}, {-1400, 2}, {0, 1}, {-99999, 4}}},
        {"neither way", {"a", "b", "c", "d", "e"}, {0, 300, 100, 200, 400}, "a", "e",
         {{150, 1}, {250, 1}, {350, 4}, {100, 0}, {-5, 0}}},
    };
    for (const Table& table : tables) {
        RecordingControllerLink::Parameter fader;
        fader.values = table.texts;
        fader.contactValues = table.contacts;
        fader.unit = "dB";
        fader.means = "Input";
        // The table has to be in the link before build(), because the new slider takes its range
        // from it.
        link.parameters[{"DZM", "InCh/Fader"}] = fader;
        DictionaryType p = properties();
        p.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, table.lower);
        p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, table.upper);
        build(p);
        // Without a range the index stays 0 whatever the device reports, so the rows that expect 0
        // would pass without testing anything.
        ASSERT_FALSE(slider->rangeValues().empty()) << table.name;
        for (const Row& row : table.rows) {
            report(0, row.reported);
            EXPECT_EQ(slider->currentIndex(), row.index) << table.name << ", " << row.reported;
        }
    }
}

TEST_F(SliderFixture, PositionsMapToRangeValuesAndSnapToMarks)
{
    build(properties());
    const int length = slider->trackLength();
    // Five values make four steps, so a track longer than 8 gives each step more than two pixels,
    // and the integer division below cannot blur neighbouring values.
    ASSERT_GT(length, 8);
    EXPECT_EQ(slider->positionToValue(0), -3000);
    EXPECT_EQ(slider->positionToValue(length), 500);
    EXPECT_EQ(slider->positionToValue(length / 2), -1000);
    // Runs from the opposite end to positionToValue(): the lower bound is at 0 there and at the
    // full length here. A round trip therefore has to subtract from the track length.
    EXPECT_EQ(slider->valueToPosition(-3000), length) << "distance from the track end";
    EXPECT_EQ(slider->valueToPosition(500), 0);
    // Takes exact range values only; unlike a device value, one that is not in the range is not
    // rounded to a neighbour but gives -1.
    EXPECT_EQ(slider->valueToPosition(12345), -1);
}

TEST_F(SliderFixture, AGrabbedKnobSendsAtMostEveryFiftyMillisecondsAndTheLastPositionAtTheRelease)
{
    build(properties());
    // Puts the knob at the start of the track, so that a quarter of the length is one step, -2000,
    // and the whole length is the upper bound, 500.
    report(0, -3000);
    link.clearEvents();
    const int length = slider->trackLength();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint());
    // Three moves at one instant: the first is sent, the others fall in its window.
    dragTo(view.viewport(), knobPoint(length / 4));
    dragTo(view.viewport(), knobPoint(length / 2));
    dragTo(view.viewport(), knobPoint(length));
    EXPECT_EQ(sent(), (Events {"-2000 F0"}));
    // The clock has not moved since the first move was sent, so this shows that the release does
    // not wait for the interval to pass.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint(length));
    EXPECT_EQ(sent(), (Events {"-2000 F0", "500 F0"})) << "the release sends where the pointer rests";
    EXPECT_EQ(slider->currentIndex(), 0) << "the knob waits for the device";

    report(0, -3000); // a value coming back ends the wait at once
    link.clearEvents();
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint());
    dragTo(view.viewport(), knobPoint(length / 4));
    now += std::chrono::milliseconds(Slider::sendIntervalMs);
    dragTo(view.viewport(), knobPoint(length / 3));
    EXPECT_EQ(sent(), (Events {"-2000 F0"})) << "a move at the end of the interval still waits";
    // One millisecond past the interval the window is over, and the move to the middle sends -1000
    // straight away. The release at that same value then has nothing to add.
    now += std::chrono::milliseconds(1);
    dragTo(view.viewport(), knobPoint(length / 2));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint(length / 2));
    EXPECT_EQ(sent(), (Events {"-2000 F0", "-1000 F0"})) << "moves apart are each sent; nothing new at the release";
}

TEST_F(SliderFixture, APressBesideTheKnobNeitherGrabsNorSends)
{
    build(properties());
    report(0, -3000);
    link.clearEvents();
    // The press lands 100 pixels up the track from the knob's centre, well outside its half width
    // of 15, so the drag that follows has nothing to move.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint(100));
    dragTo(view.viewport(), knobPoint(150));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint(150));
    EXPECT_EQ(sent(), Events {});
}

// A press anywhere along the knob grabs it, one pixel before its centre as
// well as on it, in every direction; the pointer's offset from the centre is
// kept, so moving half the track away selects the middle of the range.
TEST_F(SliderFixture, APressAtEveryOffsetAcrossTheKnobGrabsIt)
{
    struct Direction
    {
        const char* name;
        int width;
        int height;
        // Scene point of the knob centre (knob position, across), and the
        // unit step along the track towards the maximum.
        QPointF (*centre)(int position, int width, int height, double across);
        // In scene coordinates, where y grows downwards; the vertical slider therefore has -1
        // here.
        QPoint up;
    };
    const Direction directions[] = {
        {"ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES", 200, 60,
         [](int position, int, int, double across) { return QPointF(50 + position, 50 + across); }, {1, 0}},
        {"ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES", 200, 60,
         [](int position, int width, int, double across) { return QPointF(50 + width - position, 50 + across); },
         {-1, 0}},
        {"ID_RESSTR_LISTS_DIRECTION_ZERODEGREES", 60, 300,
         [](int position, int, int height, double across) { return QPointF(50 + across, 50 + height - position); },
         {0, -1}},
    };
    const int halfKnob = 30 / 2;
    for (const Direction& direction : directions) {
        DictionaryType p = properties();
        p.set(WIDGET_APPEARANCE_DIRECTION, 0, std::string(direction.name));
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, direction.width);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, direction.height);
        build(p);
        const int length = slider->trackLength();
        ASSERT_GT(length, 8) << direction.name;
        // The slit of width 8 lies in the middle of the 60 pixels across.
        const double across = (60 - 8) / 2 + 8 / 2;
        // Runs from -14 to 14, that is 29 presses per direction, staying one pixel inside the
        // knob's half width of 15 on both sides.
        for (int offset = -(halfKnob - 1); offset <= halfKnob - 1; ++offset) {
            // The previous round left the knob waiting for the device after its release. This
            // report ends that wait and sets the knob back to the start, from which half the track
            // leads to -1000.
            report(0, -3000);
            link.clearEvents();
            const QPointF centre = direction.centre(slider->knobPosition(), direction.width, direction.height, across);
            const QPointF press = centre + QPointF(direction.up) * offset;
            const QPointF moved = press + QPointF(direction.up) * (length / 2);
            QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(press));
            dragTo(view.viewport(), view.mapFromScene(moved));
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(moved));
            // Exactly one event is expected: the release rests on the value the move has already
            // sent, so it is not sent again.
            EXPECT_EQ(sent(), (Events {"-1000 F0"})) << direction.name << ", offset " << offset;
        }
    }
}

TEST_F(SliderFixture, KeysAndWheelStepThroughTheRange)
{
    build(properties());
    report(0, -1000);
    link.clearEvents();
    // The scene delivers key events to its focus item, so without this the keys pressed in the
    // view would not reach the slider.
    slider->setFocus();
    QTest::keyClick(view.viewport(), Qt::Key_Up);
    QTest::keyClick(view.viewport(), Qt::Key_PageDown);
    QTest::keyClick(view.viewport(), Qt::Key_Left);
    // From -1000, Up sends the next value, 0, and PageDown sends -2000. Left sends nothing on this
    // vertical slider. No device value is reported between the keys.
    EXPECT_EQ(sent(), (Events {"0 F0", "-2000 F0"}));
}

TEST_F(SliderFixture, SeveralParametersGetEveryValueAndShowTheSmallest)
{
    build(properties(2));
    report(0, -1000);
    report(1, -2000);
    EXPECT_EQ(slider->currentIndex(), 1);
    // Raising the second parameter leaves the first one's -1000 as the smallest, index 2. The
    // slider therefore has to remember the last value of each parameter, not just the latest
    // report.
    report(1, 500);
    EXPECT_EQ(slider->currentIndex(), 2);
    link.clearEvents();
    // The argument is a value and not an index: index 0 would be -3000, but 0 is what goes out,
    // once to each address.
    slider->widgetControl()->setValue(0);
    EXPECT_EQ(sent(), (Events {"0 F0", "0 F1"}));
}

TEST_F(SliderFixture, WithoutAValueTableNothingIsSentAndDeviceValuesAreIgnored)
{
    DictionaryType p = properties();
    // The table ends at "10", so "11" matches no entry. One bound that cannot be found is enough
    // to leave the range empty, even though the parameter has a table.
    p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("11"));
    build(p);
    EXPECT_TRUE(slider->rangeValues().empty());
    report(0, 500);
    EXPECT_EQ(slider->currentIndex(), 0);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint());
    dragTo(view.viewport(), knobPoint(40));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, knobPoint(40));
    EXPECT_EQ(sent(), Events {});
    // With no range to step through, the index counts pixels: dragged 40 from the start, it reads
    // 40.
    EXPECT_EQ(slider->currentIndex(), 40) << "the knob follows the pointer freely";
}

TEST_F(SliderFixture, ATrackWithoutLengthSendsItsFirstValue)
{
    DictionaryType p = properties();
    // The height of 10 is less than the knob's 30. The track length stops at 0 instead of turning
    // negative, and position 0 still has to yield the lower bound.
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 10);
    build(p);
    EXPECT_EQ(slider->trackLength(), 0);
    EXPECT_EQ(slider->positionToValue(0), -3000);
}

TEST_F(SliderFixture, UnassignedShowsNotAssignedAndSendsNothing)
{
    build(properties(0));
    EXPECT_EQ(slider->statusIndicator()->deviceStatus(), StatusIndicator::NotAssigned);
    slider->widgetControl()->setValue(3);
    EXPECT_EQ(sent(), Events {});
}

TEST_F(SliderFixture, PaintsTheLitPartUpToTheKnobInTheOnColour)
{
    build(properties());
    report(0, -1000);
    const QImage image = render(QSize(200, 400), [&](QPainter& painter) {
        painter.translate(60, 50);
        // Option and widget are null here and in the other painting tests, so paint() has to
        // manage without reading either.
        slider->paint(&painter, nullptr, nullptr);
    });
    const QColor on(53, 161, 107);
    const int x = 60 + 30;
    // The slider covers y 50 to 350 in the image and -1000 is the middle of five values, so the
    // knob stands about halfway. This pixel is 20 above the lower end, the next one 20 below the
    // upper end.
    EXPECT_TRUE(near(image.pixelColor(x, 50 + 300 - 20), on)) << "lit near the start";
    EXPECT_FALSE(near(image.pixelColor(x, 50 + 20), on)) << "dark beyond the knob";
}

// A ring knob is a ring in its style's colour around a hole that shows the
// on-coloured disc under it; outside the ring the knob paints nothing.
TEST_F(SliderFixture, ARingKnobShowsTheOnColourInsideItsRing)
{
    const struct
    {
        const char* style;
        QColor ring;
    } cases[] = {{"ID_RESSTR_LISTS_KNOBSTYLE_RINGA", QColor(75, 75, 75)},
                 {"ID_RESSTR_LISTS_KNOBSTYLE_RINGB", QColor(255, 255, 255)}};
    const QColor on(53, 161, 107);
    // Unlike the on colour and both ring colours, so a spot the slider leaves unpainted cannot
    // pass for one of them.
    const QColor backdrop(200, 0, 200);
    for (const auto& ring : cases) {
        DictionaryType p = properties();
        p.set(WIDGET_APPEARANCE_SLIDER_KNOBSTYLE, 0, std::string(ring.style));
        build(p);
        report(0, -1000);
        const QImage image = render(
            QSize(200, 400),
            [&](QPainter& painter) {
                painter.translate(60, 50);
                slider->paint(&painter, nullptr, nullptr);
            },
            backdrop);
        // The knob of width 30 centred across the 60-pixel track: a ring
        // between radius 7 and 15 around a disc of radius 8, the slit of
        // width 8 under its middle.
        const int x = 60 + 30;
        const int y = 50 + 300 - slider->knobPosition();
        // At 5 pixels sideways the point is inside the hole, which ends at 7, but outside the
        // slit, which reaches 4 from the middle; its colour must come from the disc. 11 is the
        // middle of the ring between 7 and 15, and above and below the centre the ring has to
        // cover the slit there.
        for (const int side : {-1, 1}) {
            EXPECT_TRUE(near(image.pixelColor(x + side * 5, y), on)) << ring.style << ": the hole";
            EXPECT_TRUE(near(image.pixelColor(x + side * 11, y), ring.ring)) << ring.style << ": the ring";
            EXPECT_TRUE(near(image.pixelColor(x, y + side * 11), ring.ring)) << ring.style << ": the ring";
        }
    }
}

// On the design canvas each bound is a text and a percentage of the value
// list (seven entries, unit "dB"); the two stay in step.
TEST_F(SliderFixture, BoundTextsAndPercentagesConvertOverTheValueList)
{
    slider.reset(static_cast<Slider*>(createWidget(properties(), false).release()));
    ASSERT_TRUE(slider);
    const struct
    {
        int percent;
        const char* text;
    } toText[] = {{0, "-infdB"}, {1, "-30dB"}, {50, "-10dB"}, {100, "10dB"}, {101, ""}, {-1, ""}};
    // Seven entries make six steps, and a fraction of a step rounds up: 1 percent is 0.06 of a
    // step and already gives entry 1, "-30". Percentages outside 0 to 100 give an empty text.
    for (const auto& row : toText)
        EXPECT_EQ(slider->percentToBoundText(row.percent), row.text) << row.percent;
    const struct
    {
        const char* text;
        bool upper;
        int percent;
    } toPercent[] = {{"5dB", true, 83}, {"-30", false, 16}, {"-inf dB", true, 100}, {"-inf dB", false, 0},
                     {"10dB", false, 100}, {"-infdB", true, 0}};
    // The way back rounds down: "5" is entry 5, and 500 / 6 gives 83. Rounding up in the other
    // direction undoes this, as 83 percent is 4.98 steps and so entry 5 again. A text that matches
    // no entry, such as "-inf dB" with its space, falls back to the full range, 100 for the upper
    // bound and 0 for the lower.
    for (const auto& row : toPercent)
        EXPECT_EQ(slider->boundTextToPercent(row.text, row.upper), row.percent) << row.text;

    DictionaryType unbound = properties(0);
    slider.reset(static_cast<Slider*>(createWidget(unbound, false).release()));
    EXPECT_EQ(slider->percentToBoundText(50), "") << "no parameter";
    EXPECT_EQ(slider->boundTextToPercent("5dB", true), 100);
    EXPECT_EQ(slider->boundTextToPercent("5dB", false), 0);
}

TEST_F(SliderFixture, OnTheDesignCanvasABoundAndItsMirrorMoveTogetherAndTheOtherBoundFollows)
{
    DictionaryType p = properties();
    // The percentages have to agree with the bound texts from properties() at the start: "5dB" is
    // 83 and "-30" is 16.
    p.set(WIDGET_CONTROL_UPPERBOUNDVALUE_2, 0, 83);
    p.set(WIDGET_CONTROL_LOWERBOUNDVALUE_2, 0, 16);
    slider.reset(static_cast<Slider*>(createWidget(p, false).release()));
    ASSERT_TRUE(slider);
    const auto bounds = [&] {
        return slider->textValue(WIDGET_CONTROL_LOWERBOUNDVALUE) + " " + std::to_string(slider->intValue(WIDGET_CONTROL_LOWERBOUNDVALUE_2))
            + " .. " + slider->textValue(WIDGET_CONTROL_UPPERBOUNDVALUE) + " "
            + std::to_string(slider->intValue(WIDGET_CONTROL_UPPERBOUNDVALUE_2));
    };
    // Each change works on the result of the one before, so the order of these steps matters. Here
    // 50 percent is three steps, "-10", and the lower bound keeps its text without the unit
    // because it is not touched.
    slider->propertyChanged(WIDGET_CONTROL_UPPERBOUNDVALUE_2, 0, 50);
    EXPECT_EQ(bounds(), "-30 16 .. -10dB 50");
    slider->propertyChanged(WIDGET_CONTROL_UPPERBOUNDVALUE_2, 0, 0);
    EXPECT_EQ(bounds(), "-infdB 0 .. -infdB 0") << "the lower bound follows below the new upper one";
    slider->propertyChanged(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, std::string("10dB"));
    EXPECT_EQ(bounds(), "10dB 100 .. 10dB 100") << "the upper bound follows above the new lower one";
    slider->propertyChanged(WIDGET_CONTROL_LOWERBOUNDVALUE_2, 0, 50);
    EXPECT_EQ(bounds(), "-10dB 50 .. 10dB 100") << "no crossing, nothing follows";
    // "-20" is entry 2, and 200 / 6 gives 33. That is below the lower bound's 50, so the lower
    // bound is pulled down to the same text and percentage.
    slider->propertyChanged(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("-20dB"));
    EXPECT_EQ(bounds(), "-20dB 33 .. -20dB 33");
}

} // namespace

// A value repaints the stretch of the slit between where the knob was
// painted and where it stands now, not the whole fader; without a value text
// (which moves too, and whose rectangle the item's repaint spans) the
// fader's edge beside the stretch stays as well.
TEST_F(SliderFixture, AValueRepaintsOnlyTheKnobsStretch)
{
    for (const bool valueText : {true, false}) {
        DictionaryType p = properties();
        p.set(WIDGET_VALUELABEL_VISIBLE, 0, valueText);
        build(p);
        PaintRegions painted;
        view.viewport()->installEventFilter(&painted);
        report(0, -2000);
        // Waits for a real paint at -2000, so that the position taken next is one where the knob
        // has been painted. Clearing the regions afterwards leaves those of the second value alone
        // to be judged.
        ASSERT_TRUE(processUntil([&] { return !painted.regions.empty(); }));
        const int from = slider->knobPosition();
        painted.regions.clear();
        report(0, -1000);
        ASSERT_TRUE(processUntil([&] { return !painted.regions.empty(); }));
        const int to = slider->knobPosition();
        // The update may arrive in several paint events, so their regions are joined before points
        // are looked up in them.
        QRegion repainted;
        for (const QRegion& region : painted.regions)
            repainted += region;
        // Knob centres on the track of the fader at (50, 50), 60 x 300.
        const auto onTrack = [&](int position) { return view.mapFromScene(QPointF(80, 50 + 300 - position)); };
        EXPECT_TRUE(repainted.contains(onTrack(from))) << "where the knob was";
        EXPECT_TRUE(repainted.contains(onTrack(to))) << "where the knob is";
        EXPECT_TRUE(repainted.contains(onTrack((from + to) / 2))) << "the lit part between";
        EXPECT_FALSE(repainted.contains(onTrack(slider->trackLength()))) << "the far end of the track stays";
        if (!valueText) {
            // x 51 is one pixel inside the fader's left edge, level with the middle of the stretch
            // and away from the slit around x 80.
            EXPECT_FALSE(repainted.contains(view.mapFromScene(QPointF(51, 50 + 300 - (from + to) / 2))))
                << "the fader's edge beside the stretch stays";
        }
        // What the window shows after the partial repaint is what a whole
        // repaint shows.
        const auto shown = [&] { return view.screen()->grabWindow(view.winId()).toImage(); };
        // Has to be grabbed before the full repaint below, which paints at once and would wipe out
        // any stale pixels the partial one had left.
        const QImage partial = shown();
        view.viewport()->repaint();
        EXPECT_EQ(partial, shown()) << (valueText ? "with" : "without") << " the value text";
        view.viewport()->removeEventFilter(&painted);
    }
}

// A slider whose knob, slit, direction or size changed after it showed a
// value paints that value as a slider made with the new properties does:
// the track is laid out again with every such change.
TEST_F(SliderFixture, AChangedPropertyOrSizeMovesTheKnobAndTheLitPartAsIfMadeWithIt)
{
    // The two functions have to describe the same change: one edits the properties for a new
    // slider, the other alters the slider that already shows a value.
    struct Change
    {
        const char* name;
        std::function<void(DictionaryType&)> made;
        std::function<void(Slider&)> applied;
    };
    const std::string horizontal = "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES";
    const std::vector<Change> changes {
        {"knob width", [](DictionaryType& p) { p.set(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH, 0, 50); },
         [](Slider& s) { s.propertyChanged(WIDGET_APPEARANCE_SLIDER_KNOBWIDTH, 0, 50); }},
        {"slit width", [](DictionaryType& p) { p.set(WIDGET_APPEARANCE_SLIDER_SLITWIDTH, 0, 24); },
         [](Slider& s) { s.propertyChanged(WIDGET_APPEARANCE_SLIDER_SLITWIDTH, 0, 24); }},
        {"direction", [&](DictionaryType& p) { p.set(WIDGET_APPEARANCE_DIRECTION, 0, horizontal); },
         [&](Slider& s) { s.propertyChanged(WIDGET_APPEARANCE_DIRECTION, 0, horizontal); }},
        {"size",
         [](DictionaryType& p) {
             p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 90);
             p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 200);
         },
         [](Slider& s) { s.setGeometry(QRect(50, 50, 90, 200)); }},
    };
    const auto image = [](Slider& s) {
        return render(QSize(420, 420), [&](QPainter& painter) {
            painter.translate(110, 60);
            s.paint(&painter, nullptr, nullptr);
        });
    };
    for (const Change& change : changes) {
        build(properties());
        report(0, -1000);
        const QImage before = image(*slider);
        change.applied(*slider);
        DictionaryType p = properties();
        change.made(p);
        // Stays outside the scene and is painted directly; it lives until the end of the round,
        // next to the changed slider.
        std::unique_ptr<Slider> made(static_cast<Slider*>(createWidget(p, true).release()));
        processQueuedCalls();
        // Both sliders are assigned to F0, so this one report brings the new slider to the value
        // the changed one has been showing.
        report(0, -1000);
        EXPECT_EQ(slider->knobPosition(), made->knobPosition()) << change.name;
        EXPECT_EQ(slider->trackLength(), made->trackLength()) << change.name;
        const QImage after = image(*slider);
        // If a change had no effect on either slider, the comparison of the two would still pass;
        // this makes sure that it alters the picture.
        EXPECT_NE(after, before) << change.name << " shows";
        EXPECT_EQ(after, image(*made)) << change.name;
    }
}
