// The dial against a recording controller link: angles and the layout of
// the four types, the arithmetic of positions and steps, placing device
// values, the drag's pace, ends and gap on an injected clock, keys and
// wheel, the control, and the painted band.

#include "Model/PropertyKeys.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Dial.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace WidgetTest;

namespace {

using Events = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr double pi = 3.14159265358979323846;

class DialFixture : public ::testing::Test
{
protected:
    DialFixture()
    {
        link.deviceModels[7] = "DZM";
        RecordingControllerLink::Parameter gain;
        gain.values = {"-12.0", "-6.0", "0.0", "6.0", "12.0", "18.0", "24.0"};
        gain.contactValues = {-1200, -600, 0, 600, 1200, 1800, 2400};
        gain.unit = "dB";
        gain.means = "Input";
        link.parameters[{"DZM", "InCh/Gain"}] = gain;
        view.setFixedSize(300, 300);
        view.setSceneRect(0, 0, 300, 300);
    }

    // A type C dial at (0, 0), 160 x 160, over "-6.0" .. "18.0 dB": five
    // steps at positions 0, 75, 150, 225 and 300 degrees from 7 o'clock.
    DictionaryType properties(const std::string& type = "ID_RESSTR_LISTS_DIALTYPE_C") const
    {
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_DIAL");
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 160);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 160);
        p.set(WIDGET_APPEARANCE_DIAL_GRIPSIZE, 0, 20);
        p.set(WIDGET_APPEARANCE_DIAL_DIALTYPE, 0, type);
        p.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, std::string("-6.0"));
        p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("18.0dB"));
        p.set(WIDGET_CONTROL_DEVICEID, 0, 7);
        p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("G0"));
        p.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("InCh/Gain"));
        p.set(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string());
        return p;
    }

    void build(const DictionaryType& p)
    {
        dial.reset(static_cast<Dial*>(createWidget(p, true).release()));
        ASSERT_TRUE(dial);
        dial->setClock([this] { return now; });
        scene.addItem(dial.get());
        view.show();
        processQueuedCalls();
        link.clearEvents();
    }

    void report(int value)
    {
        link.registry.forEachObserver(7, "G0", [&](IParamObserver& o) { o.notifyRawValue(0, value, std::string()); });
        processQueuedCalls();
    }

    // The view point at an internal angle (clockwise from 3 o'clock), 60
    // pixels from the centre.
    QPoint at(double angle) const
    {
        const double r = angle * pi / 180;
        return view.mapFromScene(QPointF(80 + 60 * std::cos(r), 80 + 60 * std::sin(r)));
    }

    void press(double angle) { QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(angle)); }
    void move(double angle) { dragTo(view.viewport(), at(angle)); }
    void release(double angle) { QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(angle)); }

    Events sent() const
    {
        Events values;
        for (const std::string& line : link.events())
            if (line.rfind("set ", 0) == 0)
                values.push_back(line.substr(4, line.find(' ', 4) - 4));
        return values;
    }

    RecordingControllerLink link;
    QGraphicsScene scene;
    QGraphicsView view {&scene};
    std::unique_ptr<Dial> dial;
    std::chrono::steady_clock::time_point now {};
};

TEST(DialAngles, PropertyAnglesTurnIntoTheInternalStartAndSweep)
{
    RecordingControllerLink link;
    struct Row
    {
        int start;
        int end;
        int internalStart;
        int sweep;
    };
    for (const Row& row : {Row {-150, 150, 120, 300}, Row {0, 0, 270, 360}, Row {90, 91, 360, 1},
                           Row {0, 90, 270, 90}, Row {-90, 90, 180, 180}}) {
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_DIAL");
        p.set(WIDGET_APPEARANCE_DIAL_STARTANGLE, 0, row.start);
        p.set(WIDGET_APPEARANCE_DIAL_ENDANGLE, 0, row.end);
        Dial dial(p, true);
        EXPECT_EQ(dial.startAngle(), row.internalStart) << row.start << " .. " << row.end;
        EXPECT_EQ(dial.sweep(), row.sweep) << row.start << " .. " << row.end;
    }
}

// The constructor reads every look key: a dictionary without the angles
// reads them as 0 (12 o'clock both, a full circle); one without a type keeps
// type C.
TEST(DialLook, TheConstructorReadsEveryLookKeyAbsentOnesAsEmpty)
{
    RecordingControllerLink link;
    DictionaryType p;
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 100);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 100);
    Dial dial(p, true);
    EXPECT_EQ(dial.startAngle(), 270);
    EXPECT_EQ(dial.sweep(), 360);
    EXPECT_EQ(dial.dialType(), 2);
}

// Look keys apply at once in the design view; an operated dial stores them
// and keeps the look it was built with.
TEST_F(DialFixture, LookKeysApplyInTheDesignViewAndAreOnlyStoredWhileOperating)
{
    struct Row
    {
        DictionaryType::Key key;
        boost::any value;
        std::function<double(const Dial&)> read;
        double built;
        double designed;
    };
    const Row rows[] = {
        {WIDGET_APPEARANCE_DIAL_DIALTYPE, std::string("ID_RESSTR_LISTS_DIALTYPE_A"),
         [](const Dial& d) { return d.dialType(); }, 2, 0},
        {WIDGET_APPEARANCE_DIAL_STARTANGLE, 0, [](const Dial& d) { return d.startAngle(); }, 120, 270},
        {WIDGET_APPEARANCE_DIAL_ENDANGLE, 90, [](const Dial& d) { return d.sweep(); }, 300, 240},
        {WIDGET_APPEARANCE_DIAL_GRIPSIZE, 30, [](const Dial& d) { return d.gripSize(); }, 20, 30},
    };
    for (const bool operating : {true, false}) {
        for (const Row& row : rows) {
            Dial dial(properties(), operating);
            ASSERT_EQ(row.read(dial), row.built);
            dial.propertyChanged(row.key, 0, row.value);
            EXPECT_TRUE(DictionaryType::sameValue(dial.getProperties().get(row.key), row.value)) << row.key;
            EXPECT_EQ(row.read(dial), operating ? row.built : row.designed) << row.key << (operating ? " operating" : "");
        }
    }
}

TEST_F(DialFixture, EachTypeLaysOutItsKnobGripAndBandAndAGripThatSticksOutIsFittedIn)
{
    struct Row
    {
        const char* type;
        int gripSize;
        double knob;
        double grip;
        double band;
    };
    const double fitted = 80.0 / 84.0; // the grip circle of C with a 40-pixel grip reaches 84
    for (const Row& row :
         {Row {"ID_RESSTR_LISTS_DIALTYPE_A", 20, 80, 70, 70}, Row {"ID_RESSTR_LISTS_DIALTYPE_B", 20, 65, 55, 75},
          Row {"ID_RESSTR_LISTS_DIALTYPE_C", 20, 80, 64, 64}, Row {"ID_RESSTR_LISTS_DIALTYPE_D", 20, 80, 70, 70},
          Row {"ID_RESSTR_LISTS_DIALTYPE_C", 40, 80 * fitted, 64 * fitted, 64 * fitted}}) {
        DictionaryType p = properties(row.type);
        p.set(WIDGET_APPEARANCE_DIAL_GRIPSIZE, 0, row.gripSize);
        build(p);
        EXPECT_NEAR(dial->knobRadius(), row.knob, 0.01) << row.type << " " << row.gripSize;
        EXPECT_NEAR(dial->gripRadius(), row.grip, 0.01) << row.type << " " << row.gripSize;
        EXPECT_NEAR(dial->bandRadius(), row.band, 0.01) << row.type << " " << row.gripSize;
        if (dial->dialType() >= 2) {
            EXPECT_LE(dial->gripRadius() + dial->gripSize() / 2, 80.01) << "the grip circle stays inside";
        }
    }
}

TEST_F(DialFixture, AWidgetWithoutWidthSkipsTheFit)
{
    DictionaryType p = properties();
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 0);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 0);
    build(p);
    EXPECT_TRUE(std::isfinite(dial->knobRadius()));
    EXPECT_TRUE(std::isfinite(dial->gripRadius()));
    EXPECT_EQ(dial->aspectRatio(), 0.0f);
}

TEST_F(DialFixture, StepsSpreadEvenlyOverTheArcAndPositionsPickTheNearestStep)
{
    build(properties());
    ASSERT_EQ(dial->steps(), (std::vector<int> {-600, 0, 600, 1200, 1800}));
    struct Row
    {
        int value;
        int position;
    };
    for (const Row& row : {Row {-600, 0}, Row {0, 75}, Row {600, 150}, Row {1800, 300}, Row {-1200, -1}, Row {7, -1}})
        EXPECT_EQ(dial->positionOfValue(row.value), row.position) << row.value;
    struct Pick
    {
        int position;
        int value;
    };
    for (const Pick& pick : {Pick {0, -600}, Pick {37, -600}, Pick {38, 0}, Pick {150, 600}, Pick {300, 1800},
                             Pick {-40, -600}, Pick {340, 1800}})
        EXPECT_EQ(dial->valueAtPosition(pick.position), pick.value) << pick.position;
}

TEST_F(DialFixture, DeviceValuesShowTheNearestStepAndAOneStepTableSitsAtTheStart)
{
    build(properties());
    struct Row
    {
        int reported;
        int index;
    };
    for (const Row& row : {Row {600, 2}, Row {899, 2}, Row {900, 3}, Row {-99999, 0}, Row {99999, 4}}) {
        report(row.reported);
        EXPECT_EQ(dial->currentIndex(), row.index) << row.reported;
    }

    DictionaryType one = properties();
    one.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("-6.0"));
    build(one);
    ASSERT_EQ(dial->steps(), std::vector<int> {-600});
    EXPECT_EQ(dial->positionOfValue(-600), 0);
    EXPECT_EQ(dial->positionOfValue(0), -1) << "absent, not a division by zero";
    report(1800);
    EXPECT_EQ(dial->positionOfIndex(dial->currentIndex()), 0);
}

TEST_F(DialFixture, BoundsThatAreNotFoundLeaveNoStepsAndDeviceValuesAreIgnored)
{
    DictionaryType p = properties();
    p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("99.0"));
    build(p);
    EXPECT_TRUE(dial->steps().empty());
    const int before = dial->currentIndex();
    report(600);
    EXPECT_EQ(dial->currentIndex(), before);
    EXPECT_FALSE(dial->nearestStepIndex(600));
}

TEST_F(DialFixture, ADragSendsAtMostEveryFiftyMillisecondsAndTheRestingStepAtTheRelease)
{
    build(properties());
    report(-600);
    press(120);
    move(125); // pressed at the start: the first move sends even without a new step
    now += 10ms;
    move(200);
    move(270); // both within 50 ms of the send: held back
    EXPECT_EQ(sent(), Events {"-600"});
    release(270);
    EXPECT_EQ(sent(), (Events {"-600", "600"})) << "the release sends where the pointer rests";
    EXPECT_EQ(dial->currentIndex(), 0) << "the knob waits for the device";

    link.clearEvents();
    now += 60ms;
    press(120);
    move(125);
    now += 51ms;
    move(200);
    now += 51ms;
    move(270);
    release(270);
    EXPECT_EQ(sent(), (Events {"-600", "0", "600"})) << "moves apart are each sent; nothing new at the release";

    link.clearEvents();
    now += 60ms;
    press(120);
    move(125);
    move(200);
    report(-600); // a device value ends the wait at once
    move(270);
    release(270);
    EXPECT_EQ(sent(), (Events {"-600", "600"}));
}

TEST_F(DialFixture, TheGapBeyondTheArcHoldsTheEndTheDragLeftBy)
{
    build(properties());
    report(1800); // at the end, 60 degrees
    press(60);
    move(70); // into the gap
    now += 60ms;
    move(100);
    EXPECT_EQ(sent(), Events {"1800"}) << "held at the end, sent once";
    now += 60ms;
    move(55); // back within 10 degrees of the end: released, same step
    now += 60ms;
    move(345); // the drag goes on freely
    release(345);
    EXPECT_EQ(sent(), (Events {"1800", "1200"}));

    link.clearEvents();
    report(600);
    press(270);
    now += 60ms;
    move(50); // towards the end
    now += 60ms;
    move(125); // across the gap in one event: pinned to the end it came from
    release(125);
    EXPECT_EQ(sent(), (Events {"1800", "1800"}));
}

TEST_F(DialFixture, ADragThatStartsInTheGapIsClampedToTheArc)
{
    build(properties());
    report(-600);
    press(120);
    move(125);
    now += 60ms;
    move(100); // into the gap from the start
    release(100);
    report(600);
    link.clearEvents();
    now += 60ms;
    press(270);
    now += 60ms;
    move(100); // first move lands in the gap with no end pinned
    release(100);
    EXPECT_EQ(sent(), Events {"1800"}) << "a position beyond the arc is the end, not past the steps";
}

// The arc of the fixture's dial runs from 120 to 420 degrees; its first
// half ends at 270 (half the sweep), which belongs to the second half. A
// drag from the first half into the gap holds the start, from the second
// half the end; a jump over the gap from the last 60 degrees into the first
// half holds the end, from the first 60 degrees into the second half the
// start. The knob stands at 600 (270 degrees) and is pressed there.
TEST_F(DialFixture, TheHalfOfTheArcADragLeftBySetsTheEndItHolds)
{
    const struct
    {
        const char* name;
        double first;
        double second;
        Events sent;
    } cases[] = {
        {"first half, then the gap", 262, 90, {"-600"}},
        {"the middle, then the gap", 270, 90, {"1800"}},
        {"second half, then the gap", 278, 90, {"1800"}},
        {"last 60 degrees, then the first half", 30, 200, {"1800", "1800"}},
        {"short of the last 60 degrees, then the first half", 350, 200, {"1200", "0"}},
        {"first 60 degrees, then the second half", 150, 340, {"-600", "-600"}},
        {"past the first 60 degrees, then the second half", 190, 340, {"0", "1200"}},
    };
    for (const auto& row : cases) {
        build(properties());
        report(600);
        press(270);
        now += 60ms;
        move(row.first);
        now += 60ms;
        move(row.second);
        release(row.second);
        EXPECT_EQ(sent(), row.sent) << row.name;
    }
}

TEST_F(DialFixture, KeysAndWheelStepOneEntry)
{
    build(properties());
    report(600);
    dial->setFocus();
    struct Row
    {
        Qt::Key key;
        const char* value;
    };
    for (const Row& row : {Row {Qt::Key_Up, "1200"}, Row {Qt::Key_PageUp, "1200"}, Row {Qt::Key_Plus, "1200"},
                           Row {Qt::Key_Down, "0"}, Row {Qt::Key_PageDown, "0"}, Row {Qt::Key_Minus, "0"}}) {
        link.clearEvents();
        QTest::keyClick(view.viewport(), row.key);
        EXPECT_EQ(sent(), Events {row.value}) << row.key;
    }
    link.clearEvents();
    QTest::keyClick(view.viewport(), Qt::Key_Left);
    EXPECT_EQ(sent(), Events {}) << "left and right are not the dial's";
    struct Turn
    {
        int delta;
        const char* value;
    };
    for (const Turn& turn : {Turn {120, "1200"}, Turn {-4, "1200"}, Turn {-8, "0"}}) {
        link.clearEvents();
        QWheelEvent wheel(view.mapFromScene(80, 80), view.viewport()->mapToGlobal(view.mapFromScene(80, 80)),
                          QPoint(), QPoint(0, turn.delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &wheel);
        EXPECT_EQ(sent(), Events {turn.value}) << turn.delta;
    }
    report(1800);
    link.clearEvents();
    QTest::keyClick(view.viewport(), Qt::Key_Up);
    EXPECT_EQ(sent(), Events {"1800"}) << "the last step stays the last";
}

TEST_F(DialFixture, TheControlKeepsTheLastNormalValueAndAnUnassignedDialSendsNothing)
{
    build(properties());
    IWidgetControl* control = dial->widgetControl();
    ASSERT_TRUE(control);
    report(600);
    EXPECT_EQ(control->lastValue(), IWidgetControl::noValue) << "offline values move the knob only";
    EXPECT_EQ(dial->currentIndex(), 2);
    link.registry.forEachObserver(7, "G0", [](IParamObserver& o) { o.notifyOnline(7); });
    processQueuedCalls();
    report(1200);
    EXPECT_EQ(control->lastValue(), 1200);

    DictionaryType unassigned = properties();
    unassigned.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string());
    build(unassigned);
    EXPECT_EQ(dial->statusIndicator()->deviceStatus(), StatusIndicator::NotAssigned);
    dial->widgetControl()->setValue(600);
    EXPECT_EQ(sent(), Events {});
}

TEST_F(DialFixture, TheBandIsLitFromTheStartToTheKnob)
{
    DictionaryType p = properties("ID_RESSTR_LISTS_DIALTYPE_D");
    p.set(WIDGET_VALUELABEL_VISIBLE, 0, false);
    p.set(WIDGET_LABEL_VISIBLE, 0, false);
    build(p);
    report(600); // half way: the band is lit up to 12 o'clock
    const QImage image = render(QSize(160, 160), [&](QPainter& painter) { dial->paint(&painter, nullptr, nullptr); });
    const auto band = [&](double angle) {
        const double r = angle * pi / 180;
        return image.pixelColor(int(80 + 70 * std::cos(r)), int(80 + 70 * std::sin(r)));
    };
    EXPECT_TRUE(near(band(150), QColor(53, 161, 107), 8)) << "lit near the start";
    EXPECT_TRUE(near(band(30), QColor(40, 68, 58), 8)) << "dark beyond the knob";
}

} // namespace
