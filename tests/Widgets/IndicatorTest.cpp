// The indicator lamp: the zone its control chooses for reported values (view
// steps and raw values, both logics, first match, bounds the table lacks,
// limits out of order), the ranges the widget derives from threshold A, its
// looks, threshold percentages, and the factory's conversion to and from the
// project record.

#include "View/Widgets/Indicator.h"
#include "Model/Designs/IndicatorWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IndicatorControl.h"
#include "View/Widgets/IndicatorFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// The logic texts that decide whether a bound belongs to its range: with EQ the bound itself
// matches, with NE it does not. For bounds 2 and 5, EQ/EQ covers 2 to 5 and NE/NE covers only 3
// and 4.
const std::string EQ = "ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA";
const std::string NE = "ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA";

// One row of zone data, filled by position in braces, so the order of the fields matters: id, both
// thresholds, then both logics. The thresholds are texts from the parameter's table, not numbers.
struct Zone
{
    int id;
    std::string lower;
    std::string upper;
    std::string lowerLogic;
    std::string upperLogic;
};

// A bound widget that records every zone its control writes.
class ZoneRecordingWidget : public BoundTestWidget
{
public:
    using BoundTestWidget::BoundTestWidget;
    // Records the write and then forwards it, so the base class still handles the key. Repeated
    // writes of one zone are all recorded, which lets a test tell a control that writes once from
    // one that writes for each report.
    void propertyChanged(Key key, int index, const boost::any& value) override
    {
        if (key == WidgetKey::CurrentZone)
            zones.push_back(anyCastIntOrZero(value));
        BoundTestWidget::propertyChanged(key, index, value);
    }
    std::vector<int> zones;
};

// Supplies a recording controller link with a few small parameters, plus helpers that build
// indicator properties and report values. GoogleTest constructs a new fixture for every test, so
// tables and observers do not carry over between tests.
class IndicatorFixture : public ::testing::Test
{
protected:
    IndicatorFixture()
    {
        // Device 7 has the model "DZM", and the parameter tables below are stored under that model
        // name. The helpers that bind and report use the same device number.
        link.deviceModels[7] = "DZM";
        // The texts and contact values are parallel lists: a view step is the index into both. In
        // "Lvl", step 3 is the text "-10" and the raw value -1000.
        const auto add = [&](const char* id, const char* behavior, const char* means,
                             std::vector<std::string> values, std::vector<std::int32_t> contacts) {
            RecordingControllerLink::Parameter p;
            p.behavior = behavior;
            p.means = means;
            p.values = std::move(values);
            p.contactValues = std::move(contacts);
            link.parameters[{"DZM", id}] = p;
        };
        add("Lvl", "Level", "Input", {"-inf", "-30", "-20", "-10", "0", "5", "10"},
            {-32768, -3000, -2000, -1000, 0, 500, 1000});
        add("Sw", "OnOff", "List", {"Off", "On"}, {0, 1});
        add("Only", "OnOff", "List", {"On"}, {1});
        // A "Meter" parameter reports raw values instead of view steps. Its table includes -1, so
        // that -1 can be tested as an ordinary value and not as a sign for "nothing yet".
        add("Raw", "Meter", "Input", {"-1", "0", "1", "2", "3", "4", "5"}, {-1, 0, 1, 2, 3, 4, 5});
        // The texts run from high to low, so a range's lower threshold stands at a later index
        // than its upper one.
        add("Down", "Meter", "Input", {"5", "4", "3", "2", "1"}, {5, 4, 3, 2, 1});
        add("Five", "Level", "Input", {"a", "b", "c", "d", "e"}, {1, 2, 3, 4, 5});
        // The add helper takes no unit, so it is set afterwards on the entry that already exists.
        // The percentage test expects it appended to the text, as in "cdB".
        link.parameters[{"DZM", "Five"}].unit = "dB";
    }

    // Takes the properties by value and returns the completed copy, so the caller's dictionary
    // stays as it was. Device 7 and address "I0" must agree with the report helpers, or their
    // notifications would not reach the widget's observers.
    static DictionaryType bound(DictionaryType properties, const std::string& parameter)
    {
        properties.set(WIDGET_CONTROL_DEVICEID, 0, 7);
        properties.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("I0"));
        properties.set(WIDGET_CONTROL_PARAMETERID, 0, parameter);
        properties.set(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string());
        return properties;
    }

    // Starts each zone from the factory's defaults for its id and overwrites only the two
    // thresholds and the two logics. The list keeps the order given, which matters because the
    // first matching range wins.
    static DictionaryType withZones(const std::string& parameter, const std::vector<Zone>& zones)
    {
        DictionaryTypeList list;
        for (const Zone& zone : zones) {
            DictionaryType z = IndicatorFactory::zoneDefaults(zone.id);
            z.set(WidgetKey::ZoneLowerThreshold, 0, zone.lower);
            z.set(WidgetKey::ZoneUpperThreshold, 0, zone.upper);
            z.set(WidgetKey::ZoneLowerLogic, 0, zone.lowerLogic);
            z.set(WidgetKey::ZoneUpperLogic, 0, zone.upperLogic);
            list.push_back(z);
        }
        DictionaryType properties;
        properties.set(WidgetKey::IndicatorEntries, 0, list);
        return bound(properties, parameter);
    }

    // An operated indicator from the factory's defaults with threshold A;
    // its entries list zone 1 first when asked.
    std::unique_ptr<Indicator> indicator(const std::string& parameter, const std::string& thresholdA,
                                         bool zoneOneFirst = false)
    {
        DictionaryType p = IndicatorFactory::instance().defaultProperties(0);
        DictionaryTypeList zones = anyCastDictionaryListOrEmpty(p.get(WidgetKey::IndicatorEntries));
        // The default list holds zone 0 and then zone 1, so index 1 is zone 1 here. The threshold
        // has to be written before the swap, after which the same index would mean zone 0.
        zones[1].set(WidgetKey::ZoneLowerThreshold, 0, thresholdA);
        if (zoneOneFirst)
            std::swap(zones[0], zones[1]);
        p.set(WidgetKey::IndicatorEntries, 0, zones);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 60);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 40);
        // Ownership passes from the pointer that createWidget returns to the typed one. The cast
        // is unchecked and relies on the default properties describing an indicator.
        std::unique_ptr<Indicator> widget(
            static_cast<Indicator*>(createWidget(bound(p, parameter), true).release()));
        // The first value is handed over through the queue, so the widget is returned only after
        // that value has taken effect.
        processQueuedCalls();
        return widget;
    }

    // Sends a view step to each observer of the bound address and then runs the queued calls, so
    // that a test can check the result on its next line. The number is an index into the table,
    // not a value.
    void reportStep(int index)
    {
        link.registry.forEachObserver(7, "I0", [&](IParamObserver& o) { o.notifyViewStepValue(index); });
        processQueuedCalls();
    }
    // The counterpart for "Meter" parameters: the number is the value itself, so 3 means the value
    // 3 and not the fourth table entry.
    void reportRaw(int value)
    {
        link.registry.forEachObserver(7, "I0", [&](IParamObserver& o) { o.notifyRawValue(0, value, std::string()); });
        processQueuedCalls();
    }

    RecordingControllerLink link;
};

// Drives a control with each row's reports and compares the full sequence of zones it wrote.
// Comparing the sequence and not just the last zone also catches superfluous writes and a missing
// first one.
TEST_F(IndicatorFixture, TheControlWritesTheZoneOfTheFirstMatchingRange)
{
    struct Row
    {
        const char* what;
        std::string parameter;
        std::vector<Zone> zones;
        std::vector<int> reported; // view steps, or raw values for "Meter" parameters
        std::vector<int> written;
    };
    // For "Lvl" this puts steps 3 to 6 in zone 1 and steps 0 to 2 in zone 0. The shared bound
    // "-10" belongs to zone 1 only, because zone 0 excludes its upper bound. The first hand-over
    // is step 0, hence the leading 0 in the expected lists.
    const std::vector<Zone> levelZones {{1, "-10", "10", EQ, EQ}, {0, "-inf", "-10", EQ, NE}};
    // The same split for raw values: 2 to 5 give zone 1, -1 to 1 give zone 0. A raw value outside
    // both, such as 99, writes zone 0, whereas a view step beyond the table, such as 9, writes
    // nothing.
    const std::vector<Zone> rawZones {{1, "2", "5", EQ, EQ}, {0, "-1", "2", EQ, NE}};
    // The binding first hands over the parameter's lowest value.
    const Row rows[] = {
        {"A selects zone 1, one step lower zone 0", "Lvl", levelZones, {3, 2}, {0, 1, 0}},
        {"the same value twice writes once", "Lvl", levelZones, {3, 3}, {0, 1}},
        {"a step beyond the table changes nothing", "Lvl", levelZones, {3, 9, 3}, {0, 1}},
        {"no matching range keeps the zone", "Lvl", {{1, "0", "10", EQ, EQ}}, {1}, {}},
        {"raw: out of range turns the lamp off", "Raw", rawZones, {3, 99, 3}, {0, 1, 0, 1}},
        {"raw: a first value of -1 is a value", "Raw", rawZones, {-1}, {0}},
        {"overlapping ranges: the first wins", "Lvl", {{1, "-30", "10", EQ, EQ}, {0, "-inf", "10", EQ, EQ}}, {4},
         {0, 1}},
        {"a bound the table lacks matches nothing", "Lvl", {{1, "bogus", "10", EQ, EQ}, {0, "-inf", "10", EQ, EQ}},
         {5}, {0}},
        {"a list zone is its item, whatever its logic", "Sw", {{1, "On", "On", NE, NE}, {0, "Off", "Off", EQ, EQ}},
         {1, 0}, {0, 1, 0}},
        {"a table running downwards keeps its range", "Down", {{1, "1", "3", EQ, EQ}, {0, "4", "5", EQ, EQ}}, {2, 5},
         {0, 1, 0}},
    };
    // Widget and control are new for each row, so no recorded zone leaks into the next. The
    // control is declared after the widget whose pointer it receives and is therefore destroyed
    // before it.
    for (const Row& row : rows) {
        ZoneRecordingWidget widget(withZones(row.parameter, row.zones));
        WidgetControlPtr control = makeWidgetControl<IndicatorControl>(&widget, widget.statusIndicator());
        // The first hand-over comes with the next display frame.
        processQueuedCalls();
        // The control's own mode decides which kind of report the row's numbers are, and the check
        // below ties that mode to the parameter's behavior. Were the mode wrong, the numbers would
        // be sent as the wrong kind.
        const bool raw = !static_cast<IndicatorControl&>(*control).isViewStepMode();
        EXPECT_EQ(raw, link.behavior("DZM", row.parameter) == "Meter") << row.what;
        for (const int value : row.reported)
            raw ? reportRaw(value) : reportStep(value);
        EXPECT_EQ(widget.zones, row.written) << row.what;
    }
}

// Calls the matching function directly with a hand-made range, so neither widget nor parameter
// table plays a part.
TEST_F(IndicatorFixture, LogicPairsIncludeOrExcludeTheirBounds)
{
    struct Row
    {
        std::string lower, upper;
        std::vector<int> matching; // among 1..6, with a = 2 and b = 5
    };
    // An empty lower logic beside NE includes the lower bound, just as EQ would, and gives 2, 3
    // and 4. With both logics empty nothing matches, not even a value between the bounds.
    const Row rows[] = {{EQ, EQ, {2, 3, 4, 5}}, {NE, NE, {3, 4}}, {EQ, NE, {2, 3, 4}},
                        {NE, EQ, {3, 4, 5}},    {"", NE, {2, 3, 4}}, {"", "", {}}};
    for (const Row& row : rows) {
        IndicatorControl::ZoneRange range;
        // The type must not be "List": a list zone matches its item whatever its logic says, and
        // the pairs could not be told apart.
        range.valueType = "Input";
        range.lower = 2;
        range.upper = 5;
        range.lowerLogic = row.lower;
        range.upperLogic = row.upper;
        std::vector<int> matching;
        // Runs from one below the lower bound to one above the upper bound, so each bound is tried
        // from outside, on it and from inside.
        for (int v = 1; v <= 6; ++v)
            if (IndicatorControl::matchesRange(range, v))
                matching.push_back(v);
        EXPECT_EQ(matching, row.matching) << row.lower << " / " << row.upper;
    }
}

// Without a device and parameter in the properties the control builds no ranges, sets the status
// to not assigned and leaves no event on the link.
TEST_F(IndicatorFixture, AnUnassignedIndicatorHasNoRangesAndShowsNotAssigned)
{
    ZoneRecordingWidget widget(DictionaryType {});
    WidgetControlPtr control = makeWidgetControl<IndicatorControl>(&widget, widget.statusIndicator());
    EXPECT_TRUE(static_cast<IndicatorControl&>(*control).ranges().empty());
    EXPECT_EQ(widget.statusIndicator()->deviceStatus(), StatusIndicator::NotAssigned);
    EXPECT_TRUE(link.events().empty());
}

// Only threshold A, the lower threshold of zone 1, is given, and the other limits must come from
// the parameter's table. Zone 1 runs from A to the last entry, zone 0 from the first entry up to
// but not including A.
TEST_F(IndicatorFixture, TheWidgetDerivesBothRangesFromThresholdA)
{
    struct Row
    {
        std::string parameter, a;
        Zone on, off;
        std::string valueType;
    };
    // For a list parameter each zone is a single item: A for zone 1 and the other item for zone 0.
    // "Only" has no other item, so the thresholds of zone 0 stay empty while its logics are still
    // set.
    const Row rows[] = {
        {"Lvl", "-10", {1, "-10", "10", EQ, EQ}, {0, "-inf", "-10", EQ, NE}, "Input"},
        {"Sw", "On", {1, "On", "On", EQ, EQ}, {0, "Off", "Off", EQ, EQ}, "List"},
        {"Only", "On", {1, "On", "On", EQ, EQ}, {0, "", "", EQ, EQ}, "List"},
    };
    for (const Row& row : rows) {
        auto widget = indicator(row.parameter, row.a);
        const DictionaryTypeList zones = anyCastDictionaryListOrEmpty(widget->value(WidgetKey::IndicatorEntries));
        ASSERT_EQ(zones.size(), 2u);
        // Pairs each stored zone with its expectation. The entries still have their default order
        // here, so index 1 is zone 1.
        for (const auto& [zone, expected] : {std::pair {zones[1], row.on}, {zones[0], row.off}}) {
            EXPECT_EQ(anyCastStringOrEmpty(zone.get(WidgetKey::ZoneLowerThreshold)), expected.lower) << row.parameter;
            EXPECT_EQ(anyCastStringOrEmpty(zone.get(WidgetKey::ZoneUpperThreshold)), expected.upper) << row.parameter;
            EXPECT_EQ(anyCastStringOrEmpty(zone.get(WidgetKey::ZoneLowerLogic)), expected.lowerLogic) << row.parameter;
            EXPECT_EQ(anyCastStringOrEmpty(zone.get(WidgetKey::ZoneUpperLogic)), expected.upperLogic) << row.parameter;
            EXPECT_EQ(anyCastStringOrEmpty(zone.get(WidgetKey::ZoneValueType)), row.valueType) << row.parameter;
        }
    }
}

// Follows one lamp from its first value through on and back to off, checking the zone, and for the
// first two states the painted colour too.
TEST_F(IndicatorFixture, ItShowsTheOffLookUntilAValueLightsIt)
{
    auto widget = indicator("Lvl", "-10");
    // Paints the widget again on every call, so each check sees the current state. The point 30,
    // 20 is the middle of the 60 by 40 lamp.
    const auto centre = [&] {
        const QImage image = render(QSize(60, 40), [&](QPainter& p) { widget->paint(&p, nullptr, nullptr); });
        return image.pixelColor(30, 20);
    };
    EXPECT_EQ(widget->currentZone(), 0);
    EXPECT_EQ(anyCastIntOrZero(widget->value(WidgetKey::CurrentZone)), 0);
    EXPECT_TRUE(near(centre(), QColor(62, 62, 62))) << centre().name().toStdString();
    // Step 5 is the text "5", which lies between A, "-10", and the table's end, "10", so zone 1
    // lights. Step 1 further down is "-30", below A, and turns it off again.
    reportStep(5);
    EXPECT_EQ(widget->currentZone(), 1);
    EXPECT_TRUE(near(centre(), QColor(53, 161, 107))) << centre().name().toStdString();
    reportStep(1);
    EXPECT_EQ(widget->currentZone(), 0);
}

// Without both zones the lamp has no look of its own: it shows plain
// yellow in either state, and nothing of the looks a key would give it.
TEST_F(IndicatorFixture, AnIndicatorWithoutBothZonesShowsAPlainYellowLamp)
{
    DictionaryType p = IndicatorFactory::instance().defaultProperties(0);
    DictionaryTypeList zones = anyCastDictionaryListOrEmpty(p.get(WidgetKey::IndicatorEntries));
    // Drops the last default entry, zone 1, and leaves zone 0 alone. That is enough for the widget
    // not to become ready.
    zones.pop_back();
    p.set(WidgetKey::IndicatorEntries, 0, zones);
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 60);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 40);
    // The plain lamp must look the same in both modes, so both are painted. No parameter is bound
    // here, since the missing zone alone decides the look.
    for (const bool operate : {false, true}) {
        std::unique_ptr<Indicator> widget(static_cast<Indicator*>(createWidget(p, operate).release()));
        ASSERT_FALSE(widget->isReady());
        const QImage image = render(QSize(60, 40), [&](QPainter& painter) { widget->paint(&painter, nullptr, nullptr); });
        EXPECT_EQ(image.pixelColor(30, 20), QColor(Qt::yellow)) << "operate " << operate;
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::yellow)) << "no border, operate " << operate;
        // The bounding rectangle has to reach at least one pixel beyond the 60 by 40 lamp on every
        // side, hence -1, -1 with 62 by 42.
        EXPECT_TRUE(widget->boundingRect().contains(QRectF(-1, -1, 62, 42))) << "operate " << operate;
    }
}

// A file may list zone 1 before zone 0 (the factory keeps the record's
// order). Threshold A is zone 1's own lower threshold wherever the list
// holds it: both orders light the lamp for the same values. The zones are
// as a saved file holds them, zone 0 carrying the table's minimum.
TEST_F(IndicatorFixture, EitherZoneOrderGivesTheSameLampForEveryValue)
{
    struct Table
    {
        const char* parameter;
        Zone on, off;
        // Per view step of the table: the zone shown.
        std::vector<int> zones;
    };
    // The last list has one entry for each table step. For "Lvl", steps 0 to 2 lie below "-10" and
    // show zone 0, steps 3 to 6 show zone 1.
    const Table tables[] = {
        {"Lvl", {1, "-10", "10", EQ, EQ}, {0, "-inf", "-10", EQ, NE}, {0, 0, 0, 1, 1, 1, 1}},
        {"Sw", {1, "On", "On", EQ, EQ}, {0, "Off", "Off", EQ, EQ}, {0, 1}},
    };
    const QColor offColour(62, 62, 62), onColour(53, 161, 107);
    for (const Table& table : tables) {
        for (const bool onFirst : {false, true}) {
            DictionaryType p = IndicatorFactory::instance().defaultProperties(0);
            DictionaryTypeList zones = anyCastDictionaryListOrEmpty(p.get(WidgetKey::IndicatorEntries));
            for (const Zone& zone : {table.off, table.on}) {
                // Uses the id as an index, which holds only while the list has its default order.
                // The swap must therefore come after this loop.
                DictionaryType& z = zones[std::size_t(zone.id)];
                z.set(WidgetKey::ZoneLowerThreshold, 0, zone.lower);
                z.set(WidgetKey::ZoneUpperThreshold, 0, zone.upper);
                z.set(WidgetKey::ZoneLowerLogic, 0, zone.lowerLogic);
                z.set(WidgetKey::ZoneUpperLogic, 0, zone.upperLogic);
            }
            if (onFirst)
                std::swap(zones[0], zones[1]);
            p.set(WidgetKey::IndicatorEntries, 0, zones);
            p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 60);
            p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 40);
            std::unique_ptr<Indicator> widget(
                static_cast<Indicator*>(createWidget(bound(p, table.parameter), true).release()));
            ASSERT_TRUE(widget);
            processQueuedCalls();
            const std::string name = std::string(table.parameter) + (onFirst ? ", zone 1 first" : ", zone 0 first");
            // Read from the widget itself, the lower threshold is that of zone 1 in both orders.
            // Taking the first entry's threshold would give "-inf" when zone 0 comes first.
            EXPECT_EQ(anyCastStringOrEmpty(widget->value(WidgetKey::ZoneLowerThreshold)), table.on.lower) << name;
            for (std::size_t step = 0; step < table.zones.size(); ++step) {
                // Every step is reported in ascending order to the same widget, so the lamp has to
                // change exactly where the expected zones do, and the painted colour must agree
                // with the zone each time.
                reportStep(int(step));
                const int expected = table.zones[step];
                EXPECT_EQ(widget->currentZone(), expected) << name << ", step " << step;
                const QImage image =
                    render(QSize(60, 40), [&](QPainter& painter) { widget->paint(&painter, nullptr, nullptr); });
                EXPECT_TRUE(near(image.pixelColor(30, 20), expected == 1 ? onColour : offColour))
                    << name << ", step " << step << ": " << image.pixelColor(30, 20).name().toStdString();
            }
        }
    }
}

// A look or threshold written once the lamp is ready reaches the zone of its
// id wherever the entries hold that zone: the zone tables are rebuilt from
// the written entries by their ids, never by their places.
TEST_F(IndicatorFixture, AZoneWrittenOnceReadyKeepsItsIdInEitherOrder)
{
    // Differs from the default on colour, 53, 161, 107, so a lamp that ignored the write could not
    // pass the check.
    const QColor lit(200, 40, 40);
    const QColor offColour(62, 62, 62);
    for (const bool zoneOneFirst : {false, true}) {
        SCOPED_TRACE(zoneOneFirst ? "zone 1 first" : "zone 0 first");
        auto widget = indicator("Lvl", "-10", zoneOneFirst);
        ASSERT_TRUE(widget->isReady());
        // Read before the writes below, so that the later comparison shows the off text was left
        // alone when the on text changed.
        const std::string offText = anyCastStringOrEmpty(widget->value(WIDGET_TEXT_OFFTEXT));
        widget->propertyChanged(WIDGET_APPEARANCE_ONCOLOR, 0,
                                DefaultWidgetProperties::colorProperties(lit.red(), lit.green(), lit.blue(), 255));
        widget->propertyChanged(WIDGET_TEXT_ONTEXT, 0, std::string("Lit"));
        // Moves A from "-10" to "0" on a widget that is already ready, so its ranges have to be
        // derived again from the changed entries.
        widget->propertyChanged(WidgetKey::ZoneLowerThreshold, 0, std::string("0"));
        EXPECT_EQ(anyCastStringOrEmpty(widget->value(WIDGET_TEXT_ONTEXT)), "Lit");
        EXPECT_EQ(anyCastStringOrEmpty(widget->value(WIDGET_TEXT_OFFTEXT)), offText);
        EXPECT_EQ(anyCastStringOrEmpty(widget->value(WidgetKey::ZoneLowerThreshold)), "0");
        const auto centre = [&] {
            const QImage image = render(QSize(60, 40), [&](QPainter& p) { widget->paint(&p, nullptr, nullptr); });
            return image.pixelColor(30, 20);
        };
        // Step 6 is "10", inside zone 1 with the new threshold, and must show the written colour.
        // Step 0 is "-inf" and must still show the default off colour, which would fail had the
        // write landed in zone 0.
        reportStep(6);
        ASSERT_EQ(widget->currentZone(), 1);
        EXPECT_TRUE(near(centre(), lit)) << centre().name().toStdString();
        reportStep(0);
        ASSERT_EQ(widget->currentZone(), 0);
        EXPECT_TRUE(near(centre(), offColour)) << centre().name().toStdString();
    }
}

// The table's entries are spread evenly over 0 to 100 percent. With five entries, "a" to "e" lie
// at 0, 25, 50, 75 and 100, and the value texts carry the unit "dB".
TEST_F(IndicatorFixture, ThresholdPercentagesFollowTheTable)
{
    auto widget = indicator("Five", "c");
    EXPECT_EQ(widget->percentToValueText(50), "cdB");
    // 30 percent of four intervals is 1.2, which goes up to index 2, the text "c". Rounding to the
    // nearest would give "b".
    EXPECT_EQ(widget->percentToValueText(30), "cdB") << "rounded up";
    EXPECT_EQ(widget->percentToValueText(101), "");
    EXPECT_EQ(widget->valueTextToPercent("ddB"), 75);
    // A text the table lacks counts as one place past the end: index 5 over four intervals is 125
    // percent, outside the valid range and so distinct from every real entry.
    EXPECT_EQ(widget->valueTextToPercent("zdB"), 125);
    auto single = indicator("Only", "On");
    EXPECT_EQ(single->valueTextToPercent("On"), 0) << "one value, no division by zero";
}

// Converts a record to properties and back. The zones are added in the order 1, 0, 2, so a
// conversion that sorted them by id would be noticed.
TEST_F(IndicatorFixture, TheFactoryCarriesZonesToTheDictionaryAndBack)
{
    IndicatorFactory& factory = IndicatorFactory::instance();
    WidgetInfo record(WIDGETTYPE_INDICATOR);
    record.Name = "Lamp";
    record.Width = 80;
    record.Height = 50;
    auto* design = record.design<IndicatorWidgetInfo>();
    // Uses one id for the zone, its range and its look, and lists that id in the zone as its
    // reference to both. The flags leave out the range or the look, while the zone still refers to
    // it.
    const auto addZone = [&](int id, bool withRange, bool withLook) {
        auto zone = std::make_unique<ZoneInfo>();
        zone->ZoneId = id;
        zone->ZoneRanges = {id};
        zone->ZoneWidgets = {id};
        design->Zones->setZoneInfo(std::move(zone), id);
        if (withRange) {
            auto range = std::make_unique<ZoneRangeInfo>();
            range->ZoneRangeId = id;
            range->ValueType = ZONERANGEVALUETYPE_LIST;
            // Only the selected item is set, not the thresholds. The conversion has to supply it
            // as both thresholds, which the checks on "On" and "Off" below rely on.
            range->SelectedItem = id == 1 ? "On" : "Off";
            range->QztThreshold = 40;
            design->ZoneRanges->setZoneRangeInfo(std::move(range), id);
        }
        if (withLook) {
            auto look = std::make_unique<ZoneWidgetInfo>();
            look->ZoneWidgetId = id;
            *look->Background->Color = ColorInfo(10 * id, 20, 30);
            look->Text->OnText = "zone " + std::to_string(id);
            design->ZoneWidgets->setZoneWidgetInfo(std::move(look), id);
        }
    };
    addZone(1, true, true);
    addZone(0, true, true);
    addZone(2, true, true);
    addZone(3, false, true); // no range: left out
    addZone(4, true, false); // no look: left out

    const DictionaryType properties = factory.fromWidgetInfo(0, record);
    const DictionaryTypeList zones = anyCastDictionaryListOrEmpty(properties.get(WidgetKey::IndicatorEntries));
    // Five zones went in, and only the three with both a range and a look come out.
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(anyCastIntOrZero(zones[0].get(WidgetKey::ZoneId)), 1) << "the record's order";
    EXPECT_EQ(anyCastStringOrEmpty(zones[0].get(WidgetKey::ZoneLowerThreshold)), "On");
    EXPECT_EQ(anyCastStringOrEmpty(zones[0].get(WidgetKey::ZoneUpperThreshold)), "On");
    const DictionaryType onLook = anyCastDictionaryOrEmpty(zones[0].get(WidgetKey::ZoneLook));
    EXPECT_EQ(anyCastStringOrEmpty(onLook.get(WIDGET_TEXT_ONTEXT)), "zone 1");
    const DictionaryType otherLook = anyCastDictionaryOrEmpty(zones[2].get(WidgetKey::ZoneLook));
    // On and off colours belong to zones 1 and 0. Any other zone gets neither key, although this
    // record gave zone 2 a background colour.
    EXPECT_FALSE(otherLook.contains(WIDGET_APPEARANCE_ONCOLOR) || otherLook.contains(WIDGET_APPEARANCE_OFFCOLOR))
        << "zone 2 has no face of its own";

    const std::unique_ptr<WidgetInfo> back = factory.toWidgetInfo(properties);
    // The design belongs to the returned record, so this pointer and those found through it are
    // valid only as long as that record lives.
    const auto* again = back->design<IndicatorWidgetInfo>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Zones->getZoneIds(), (std::vector<std::int32_t> {1, 0, 2}));
    const ZoneRangeInfo* off = again->findZoneRangeOfZone(0);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->SelectedItem, "Off");
    // The first record held no such threshold text from this test. It appears here because the
    // properties carried the selected item as both thresholds.
    EXPECT_EQ(off->Lower->Threshold, "Off");
    EXPECT_EQ(off->Upper->Threshold, "Off");
    EXPECT_EQ(off->QztThreshold, 40);
    const ZoneWidgetInfo* offLook = again->findZoneWidgetOfZone(0);
    ASSERT_TRUE(offLook && offLook->Text && offLook->Background);
    EXPECT_EQ(offLook->Text->OnText, "zone 0");
    // The look was given no width of its own, so the 80 comes from the width of the whole widget.
    EXPECT_EQ(offLook->Width, 80);
    const ZoneWidgetInfo* otherBack = again->findZoneWidgetOfZone(2);
    ASSERT_TRUE(otherBack);
    EXPECT_FALSE(otherBack->Background) << "no background for a zone without a face";
}

// Completion lays the given zones over the factory's defaults. Thresholds and looks such as the
// corner radius come through, but texts inside a zone's look do not.
TEST_F(IndicatorFixture, TheTouchPanelFormMergesTwoZonesButNotTheirTexts)
{
    IndicatorFactory& factory = IndicatorFactory::instance();
    DictionaryType given = factory.defaultProperties(0);
    DictionaryTypeList zones = anyCastDictionaryListOrEmpty(given.get(WidgetKey::IndicatorEntries));
    zones[1].set(WidgetKey::ZoneLowerThreshold, 0, std::string("-10"));
    // The look and the zone list are copies taken out of their dictionaries. Each has to be set
    // back after the change, the look into its zone and the list into the properties, or the
    // change would be lost.
    DictionaryType look = anyCastDictionaryOrEmpty(zones[1].get(WidgetKey::ZoneLook));
    look.set(WIDGET_TEXT_ONTEXT, 0, std::string("ON"));
    look.set(WIDGET_APPEARANCE_CORNERRADIUS, 0, 7);
    zones[1].set(WidgetKey::ZoneLook, 0, look);
    given.set(WidgetKey::IndicatorEntries, 0, zones);

    const auto completed = [&](const DictionaryType& d) {
        return anyCastDictionaryListOrEmpty(factory.completeProperties(d).get(WidgetKey::IndicatorEntries));
    };
    const DictionaryTypeList two = completed(given);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(anyCastStringOrEmpty(two[1].get(WidgetKey::ZoneLowerThreshold)), "-10");
    const DictionaryType merged = anyCastDictionaryOrEmpty(two[1].get(WidgetKey::ZoneLook));
    EXPECT_EQ(anyCastIntOrZero(merged.get(WIDGET_APPEARANCE_CORNERRADIUS)), 7);
    EXPECT_EQ(anyCastStringOrEmpty(merged.get(WIDGET_TEXT_ONTEXT)), "") << "inner texts keep their defaults";

    // Zone 1 listed first completes the default zone 1, not the zone at its
    // position: each zone keeps its own threshold and its own face.
    DictionaryTypeList onFirst = zones;
    // Swaps a copy, so the original list keeps its order for the three-zone case at the end.
    std::swap(onFirst[0], onFirst[1]);
    given.set(WidgetKey::IndicatorEntries, 0, onFirst);
    const DictionaryTypeList swapped = completed(given);
    ASSERT_EQ(swapped.size(), 2u);
    // Looks up each zone by its id, because the order of the completed list is not what is being
    // tested. Zone 0 must keep its empty threshold and radius 0, zone 1 its "-10" and radius 7.
    for (const DictionaryType& zone : swapped) {
        const int id = anyCastIntOrZero(zone.get(WidgetKey::ZoneId));
        const DictionaryType face = anyCastDictionaryOrEmpty(zone.get(WidgetKey::ZoneLook));
        EXPECT_EQ(anyCastStringOrEmpty(zone.get(WidgetKey::ZoneLowerThreshold)), id == 1 ? "-10" : "") << id;
        EXPECT_EQ(anyCastIntOrZero(face.get(WIDGET_APPEARANCE_CORNERRADIUS)), id == 1 ? 7 : 0) << id;
        const auto colour = id == 1 ? WIDGET_APPEARANCE_ONCOLOR : WIDGET_APPEARANCE_OFFCOLOR;
        // A colour is itself a dictionary, so checking the type also fails when the key is missing
        // or holds another kind of value.
        EXPECT_EQ(face.get(colour).type(), typeid(DictionaryType)) << "zone " << id << " keeps its colour";
    }

    // Repeating zone 0 makes three entries. Completion then ignores the given list altogether and
    // returns the two default zones, so even the threshold "-10" is gone.
    zones.push_back(zones[0]);
    given.set(WidgetKey::IndicatorEntries, 0, zones);
    const DictionaryTypeList three = completed(given);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(anyCastStringOrEmpty(three[1].get(WidgetKey::ZoneLowerThreshold)), "") << "the default zones";
}

} // namespace
