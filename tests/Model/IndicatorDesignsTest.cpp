/*
 * Checks the indicator design: its XML form, the lists of zones, ranges and zone widgets, its
 * clones, and the images it refers to. A zone holds no ranges or widgets itself but names them by
 * id, and the records sit in separate lists of the same design, so a lookup goes from zone to id
 * to record. An id may therefore lack its record, or occur twice in a list, and the tests pin down
 * what happens then. Small builders supply the records, and results are compared as whole XML
 * texts, as id lists or by pointer.
 */
#include "Model/BadCast.h"
#include "Model/Designs/DesignCatalogue.h"
#include "Model/Designs/IndicatorWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/WidgetInfo.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::int32_t>;

const std::string& declaration = xmlDeclaration;

// The zone's own id is left at its default of -1; setZoneInfo later gives it the id under which it
// is stored.
std::unique_ptr<ZoneInfo> makeZone(Ids widgets, Ids ranges)
{
    auto zone = std::make_unique<ZoneInfo>();
    zone->ZoneWidgets = std::move(widgets);
    zone->ZoneRanges = std::move(ranges);
    return zone;
}

// Sets the selected item whatever the type, so that a test can hold a text which the writer is
// expected to leave out.
std::unique_ptr<ZoneRangeInfo> makeRange(std::int32_t valueType, const std::string& selectedItem = {})
{
    auto range = std::make_unique<ZoneRangeInfo>();
    range->ValueType = valueType;
    range->SelectedItem = selectedItem;
    return range;
}

// A settings image `imageId` in the background of the widget.
std::unique_ptr<ZoneWidgetInfo> makeWidgetWithImage(std::int32_t imageId)
{
    auto widget = std::make_unique<ZoneWidgetInfo>();
    // Enabled and with an id of its own, the image differs from the default look, where it is
    // disabled and has id -1.
    widget->Background->Image->Enable = true;
    widget->Background->Image->ImageType = IMAGETYPE_SETTINGS;
    widget->Background->Image->ImageId = imageId;
    return widget;
}

// An indicator as its widget factory builds one: every zone with one range
// and one widget under the zone's own id.
IndicatorWidgetInfo makeIndicator(const Ids& zoneIds)
{
    // For {0, 1} this gives zones, ranges and widgets 0 and 1, with zone 0 naming range 0 and
    // widget 0. The widgets all show image 7, which lets a test see which of them lose it.
    IndicatorWidgetInfo indicator;
    for (std::int32_t id : zoneIds) {
        indicator.Zones->setZoneInfo(makeZone({id}, {id}), id);
        indicator.ZoneRanges->setZoneRangeInfo(makeRange(ZONERANGEVALUETYPE_NONE), id);
        indicator.ZoneWidgets->setZoneWidgetInfo(makeWidgetWithImage(7), id);
    }
    return indicator;
}

// Wraps the content in the root element a design is read from, so an empty string stands for a
// design without any lists.
IndicatorWidgetInfo readIndicator(const std::string& designContent)
{
    return readRecord<IndicatorWidgetInfo>("<Design>" + designContent + "</Design>");
}

// The default zone widget text under its id, as written.
std::string defaultZoneWidgetXml(std::int32_t id)
{
    // The id is the one variable part. A changed default or a changed order of the fields breaks
    // the tests that compare against this text.
    return R"(<ZoneWidget ZoneWidgetId=")" + std::to_string(id) +
           R"(" Height="0" Width="0" Top="0" Left="0" ZOrder="0" CornerRadius="10">)"
           R"(<ShapeType>ID_RESSTR_LISTS_SHAPE_RECTANGLE</ShapeType><ShapePolygonPoints/>)"
           R"(<Gradation>ID_RESSTR_LISTS_GRADIENT_NONE</Gradation><Effect>ID_RESSTR_LISTS_EFFECT_NONE</Effect>)"
           R"(<Border Size="0" Enable="false"><Type>ID_RESSTR_LISTS_BORDERSTYLE_NONE</Type>)"
           R"(<Color Red="0" Green="0" Blue="0" Alpha="255"/></Border>)"
           R"(<Background><Color Red="180" Green="180" Blue="180" Alpha="255"/>)"
           R"(<Image Enable="false" ImageId="-1"><ImageType>ID_RESSTR_LISTS_IMAGETYPE_SETTINGS</ImageType>)"
           R"(<ExpansionMode>ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT</ExpansionMode></Image></Background>)"
           R"(<Text OnTextVisible="true"><FontDescription/><OnText/>)"
           R"(<OnTextColor Red="0" Green="0" Blue="0" Alpha="255"/>)"
           R"(<VerticalAlignment>ID_RESSTR_LISTS_VALIGNMENT_CENTER</VerticalAlignment>)"
           R"(<HorizontalAlignment>ID_RESSTR_LISTS_HALIGNMENT_CENTER</HorizontalAlignment>)"
           R"(<Direction>ID_RESSTR_LISTS_DIRECTION_ZERODEGREES</Direction></Text>)"
           R"(<Label Visible="true" Margin="0"><Text/><FontDescription/>)"
           R"(<TextColor Red="0" Green="0" Blue="0" Alpha="255"/>)"
           R"(<Position>ID_RESSTR_LISTS_LABELPOSITION_BOTTOM</Position>)"
           R"(<VerticalAlignment>ID_RESSTR_LISTS_VALIGNMENT_CENTER</VerticalAlignment>)"
           R"(<HorizontalAlignment>ID_RESSTR_LISTS_HALIGNMENT_CENTER</HorizontalAlignment></Label></ZoneWidget>)";
}

// Compares the complete text, which fixes the order Zones, ZoneWidgets, ZoneRanges even though the
// ranges are filled in before the widgets here. The selected item must not show up, because the
// range is of type Input.
TEST(IndicatorXml, WritesListsAndRecordsInTheirFixedOrder)
{
    IndicatorWidgetInfo indicator;
    // No record is ever added for range 7; the id list is written as it stands, as "5,7".
    indicator.Zones->setZoneInfo(makeZone({}, {5, 7}), 3);
    indicator.ZoneRanges->setZoneRangeInfo(makeRange(ZONERANGEVALUETYPE_INPUT, "kept in memory only"), 5);
    indicator.ZoneRanges->findZoneRange(5)->QztThreshold = 4;
    indicator.ZoneRanges->findZoneRange(5)->Upper->Threshold = "-10";
    indicator.ZoneRanges->findZoneRange(5)->Lower->Logic = INDICATORLOGIC_NOTEQUALTOTHRESHOLDA;
    indicator.ZoneWidgets->setZoneWidgetInfo(std::make_unique<ZoneWidgetInfo>(), 5);

    EXPECT_EQ(writeRecord(indicator, "Design"),
              declaration + R"(<Design><Zones><Zone ZoneId="3"><ZoneWidgets/><ZoneRanges>5,7</ZoneRanges></Zone></Zones>)"
                            "<ZoneWidgets>" +
                  defaultZoneWidgetXml(5) +
                  R"(</ZoneWidgets><ZoneRanges><ZoneRange ZoneRangeId="5" QztThreshold="4"><ValueType>Input</ValueType>)"
                  R"(<Upper><Threshold>-10</Threshold><Logic>ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA</Logic></Upper>)"
                  R"(<Lower><Threshold/><Logic>ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA</Logic></Lower>)"
                  R"(</ZoneRange></ZoneRanges></Design>)");
}

// All the ranges carry "Mute", so where it is absent from the text the value type is the cause.
// Type 7 is not a listed value and is written as None, with neither the selected item nor the
// thresholds.
TEST(IndicatorXml, RangeWritesOnlyTheFieldsOfItsValueType)
{
    const struct
    {
        std::int32_t valueType;
        const char* writtenType;
        bool selectedItem;
        bool thresholds;
    } cases[] = {
        {ZONERANGEVALUETYPE_NONE, "None", false, false},
        {ZONERANGEVALUETYPE_INPUT, "Input", false, true},
        {ZONERANGEVALUETYPE_LIST, "List", true, false},
        {7, "None", false, false},
    };
    for (const auto& c : cases) {
        const auto range = makeRange(c.valueType, "Mute");
        const std::string xml = writeRecord(*range, "ZoneRange");
        EXPECT_NE(xml.find(std::string("<ValueType>") + c.writtenType + "</ValueType>"), std::string::npos) << xml;
        // Turns "was found" into a bool, so one line checks both presence and absence.
        EXPECT_EQ(xml.find("<SelectedItem>Mute</SelectedItem>") != std::string::npos, c.selectedItem) << xml;
        EXPECT_EQ(xml.find("<Upper>") != std::string::npos, c.thresholds) << xml;
        EXPECT_EQ(xml.find("<Lower>") != std::string::npos, c.thresholds) << xml;
    }
}

// Equal texts before and after are not enough: a field the writer forgot would be absent from
// both. Some fields are therefore also checked directly on the record that was read.
TEST(IndicatorXml, SeveralZonesSurviveARoundTrip)
{
    IndicatorWidgetInfo indicator = makeIndicator({0, 1, 2});
    // Deliberately not in ascending order, to show that the ids come back in the order given.
    indicator.Zones->findZone(2)->ZoneWidgets = {2, 0};
    // Takes the place of the range that makeIndicator stored under 1. It has to be of type List
    // for "Off" to be written at all.
    indicator.ZoneRanges->setZoneRangeInfo(makeRange(ZONERANGEVALUETYPE_LIST, "Off"), 1);
    ZoneRangeInfo& input = *indicator.ZoneRanges->findZoneRange(2);
    input.ValueType = ZONERANGEVALUETYPE_INPUT;
    input.Upper->Threshold = "0.5";
    // Thresholds are texts, not numbers, so the blanks around the value must survive.
    input.Lower->Threshold = " -3 ";
    // Gives the look values that differ from the defaults; with default values a field lost on the
    // way would go unnoticed.
    ZoneWidgetInfo& look = *indicator.ZoneWidgets->findZoneWidget(1);
    look.ShapeType = SHAPE_POLYGON;
    look.ShapePolygonPoints = "0,0 10,0 5,8";
    look.Gradation = GRADIENT_STYLE_RADIALTOPLEFT;
    look.Effect = EFFECT_SHADOW_TOP;
    look.Text->OnText = "On air";
    look.Text->OnTextVisible = false;
    look.Text->Direction = DIRECTION_POSITIVENINETYDEGREES;
    look.Label->Text = "Rec";
    look.Top = -4;

    const std::string written = writeRecord(indicator, "Design");
    const auto read = readRecord<IndicatorWidgetInfo>(written);
    EXPECT_EQ(writeRecord(read, "Design"), written);
    EXPECT_EQ(read.Zones->getZoneIds(), (Ids{0, 1, 2}));
    EXPECT_EQ(read.Zones->findZone(2)->getZoneWidgets(), (Ids{2, 0}));
    EXPECT_EQ(read.ZoneRanges->findZoneRange(2)->Lower->Threshold, " -3 ");
    EXPECT_EQ(read.ZoneRanges->findZoneRange(1)->SelectedItem, "Off");
    EXPECT_EQ(read.ZoneWidgets->findZoneWidget(1)->getShapeType(), "ID_RESSTR_LISTS_SHAPE_POLYGON");
    EXPECT_EQ(read.ZoneWidgets->findZoneWidget(1)->getShapePolygonPoints(), "0,0 10,0 5,8");
    EXPECT_EQ(read.ZoneWidgets->findZoneWidget(1)->getEffect(), "ID_RESSTR_LISTS_EFFECT_SHADOW_TOP");
    EXPECT_FALSE(read.ZoneWidgets->findZoneWidget(1)->Text->OnTextVisible);
}

// The text is split at commas, and a piece counts as the integer it begins with, or as 0 if there
// is none: "x,-2y" gives 0 and -2, and "4," gives 4 and 0 for the empty piece after the comma. An
// empty text gives no ids rather than a single 0. A second element adds to the list, so 3 followed
// by 1,2 gives 3, 1, 2.
TEST(IndicatorXml, IdListsReadLenientlyAndAppend)
{
    const struct
    {
        const char* content;
        Ids ids;
    } cases[] = {
        {"<ZoneWidgets>1,,2</ZoneWidgets>", {1, 0, 2}},
        {"<ZoneWidgets>4,</ZoneWidgets>", {4, 0}},
        {"<ZoneWidgets></ZoneWidgets>", {}},
        {"<ZoneWidgets> 7</ZoneWidgets>", {7}},
        {"<ZoneWidgets>x,-2y</ZoneWidgets>", {0, -2}},
        {"<ZoneWidgets>3</ZoneWidgets><ZoneWidgets>1,2</ZoneWidgets>", {3, 1, 2}},
    };
    for (const auto& c : cases) {
        const ZoneInfo zone = readRecord<ZoneInfo>(std::string("<Zone>") + c.content + "</Zone>");
        EXPECT_EQ(zone.ZoneWidgets, c.ids) << c.content;
        EXPECT_TRUE(zone.ZoneRanges.empty()) << c.content;
        // Without a ZoneId attribute the id stays -1.
        EXPECT_EQ(zone.ZoneId, -1) << c.content;
    }
}

TEST(IndicatorXml, ListsKeepEveryElementAndRepeatedListsReplace)
{
    // A design without children still has its three lists, so code that reads one need not expect
    // them to be null.
    const IndicatorWidgetInfo empty = readIndicator("");
    ASSERT_TRUE(empty.Zones && empty.ZoneRanges && empty.ZoneWidgets);
    EXPECT_TRUE(empty.Zones->Items.empty());

    // Reading does not merge equal ids, unlike the setters, which replace. The unknown element
    // Other is passed over, and the Zone without an id is kept under -1.
    const IndicatorWidgetInfo indicator = readIndicator(
        R"(<Zones><Zone ZoneId="4"/><Zone ZoneId="4"><ZoneRanges>9</ZoneRanges></Zone><Other/></Zones>)"
        R"(<Zones><Zone ZoneId="6"/><Zone/><Zone ZoneId="6"/></Zones>)"
        R"(<ZoneRanges><ZoneRange ZoneRangeId="1"/><ZoneRange ZoneRangeId="1" QztThreshold="3"/></ZoneRanges>)");
    EXPECT_EQ(indicator.Zones->getZoneIds(), (Ids{6, -1, 6})) << "the second Zones element replaces the first";
    EXPECT_EQ(indicator.ZoneRanges->getZoneRangeIds(), (Ids{1, 1}));
    EXPECT_EQ(indicator.ZoneRanges->Items[1]->QztThreshold, 3);
}

// Unlike writing, reading does not depend on the value type: the selected item and the threshold
// are both taken. Names are matched by case, so "list" is not List. The threshold comes from the
// child element and not from the attribute of the same name, and a missing Lower leaves an empty
// threshold.
TEST(IndicatorXml, RangeReadsEveryFieldWhateverItsType)
{
    const auto range = readRecord<ZoneRangeInfo>(
        R"(<ZoneRange><ValueType>list</ValueType><SelectedItem> B </SelectedItem>)"
        R"(<Upper Threshold="ignored"><Threshold>5</Threshold>)"
        R"(<Logic>ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA</Logic></Upper></ZoneRange>)");
    EXPECT_EQ(range.ValueType, ZONERANGEVALUETYPE_INPUT) << "an unlisted value type reads as Input";
    EXPECT_EQ(range.SelectedItem, " B ");
    EXPECT_EQ(range.Upper->Threshold, "5");
    EXPECT_EQ(range.Upper->Logic, INDICATORLOGIC_NOTEQUALTOTHRESHOLDA);
    EXPECT_EQ(range.Lower->Threshold, "");
}

// An attribute must be an integer from its first character to its last. An empty value, a decimal
// point and a leading blank all throw, whereas the id lists read " 7" as 7. The last case shows
// that the exception also gets out of a nested list.
TEST(IndicatorXml, MalformedIntegerAttributesFail)
{
    EXPECT_THROW(readRecord<ZoneWidgetInfo>(R"(<ZoneWidget ZoneWidgetId="1.0"/>)"), BadCast);
    EXPECT_THROW(readRecord<ZoneInfo>(R"(<Zone ZoneId=""/>)"), BadCast);
    EXPECT_THROW(readRecord<ZoneRangeInfo>(R"(<ZoneRange QztThreshold="x"/>)"), BadCast);
    EXPECT_THROW(readIndicator(R"(<ZoneWidgets><ZoneWidget CornerRadius=" 3"/></ZoneWidgets>)"), BadCast);
}

TEST(IndicatorXml, WidgetOfTypeNineCarriesTheIndicatorDesign)
{
    EXPECT_NE(dynamic_cast<IndicatorWidgetInfo*>(createIndicatorDesign(WIDGETTYPE_INDICATOR).get()), nullptr);
    // Other widget types yield null here, not an empty indicator design.
    EXPECT_EQ(createIndicatorDesign(WIDGETTYPE_LINE), nullptr);

    const std::string xml = R"(<Widget WidgetType="9"><Design Unused="1"><Zones><Zone ZoneId="2"/></Zones>)"
                            R"(</Design></Widget>)";
    // The WidgetType attribute decides which design class reads the Design element. Its Unused
    // attribute is dropped, and the two lists that were absent are written back as empty elements.
    const WidgetInfo widget = readRecord<WidgetInfo>(xml);
    const auto* indicator = widget.design<IndicatorWidgetInfo>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->Zones->getZoneIds(), Ids{2});
    const std::string written = writeRecord(widget, "Widget");
    EXPECT_NE(written.find(R"(<Design><Zones><Zone ZoneId="2"><ZoneWidgets/><ZoneRanges/></Zone></Zones>)"
                           R"(<ZoneWidgets/><ZoneRanges/></Design>)"),
              std::string::npos)
        << written;
}

// With ids 1, 2, 1 the setter changes index 2 while the finder returns index 0. After a set under
// a duplicate id the finder therefore still returns the old record.
TEST(ZoneLists, SetterReplacesTheLastMatchAndFinderReturnsTheFirst)
{
    ZoneRangesInfo ranges;
    // Fills Items directly, because setting id 1 a second time would replace the first record
    // instead of adding a duplicate.
    for (std::int32_t id : {1, 2, 1}) {
        ranges.Items.emplace_back(std::make_unique<ZoneRangeInfo>());
        ranges.Items.back()->ZoneRangeId = id;
    }
    ZoneRangeInfo* first = ranges.Items[0].get();

    auto replacement = makeRange(ZONERANGEVALUETYPE_LIST, "new");
    // Remembered before the move empties the owner, so that the stored record can be recognised by
    // its address.
    ZoneRangeInfo* added = replacement.get();
    ranges.setZoneRangeInfo(std::move(replacement), 1);
    ASSERT_EQ(ranges.Items.size(), 3u);
    EXPECT_EQ(ranges.Items[2].get(), added);
    EXPECT_EQ(ranges.findZoneRange(1), first);
    EXPECT_EQ(ranges.getZoneRangeIds(), (Ids{1, 2, 1}));

    // Passing null under an id that is present leaves the number of entries as it was, and a
    // search for an absent id still runs through the list without harm.
    ranges.setZoneRangeInfo(nullptr, 2);
    EXPECT_EQ(ranges.Items.size(), 3u);
    EXPECT_EQ(ranges.findZoneRange(3), nullptr);
}

// The id given to the setter wins: the widget that came with id 5 is stored as 8 and can no longer
// be found under 5.
TEST(ZoneLists, SetterAppendsUnderAnAbsentIdWhateverTheElementsOwnId)
{
    ZoneWidgetsInfo widgets;
    // The default id of a record finds nothing in an empty list.
    EXPECT_EQ(widgets.findZoneWidget(-1), nullptr);
    auto widget = std::make_unique<ZoneWidgetInfo>();
    widget->ZoneWidgetId = 5;
    widgets.setZoneWidgetInfo(std::move(widget), 8);
    widgets.setZoneWidgetInfo(std::make_unique<ZoneWidgetInfo>(), 9);
    EXPECT_EQ(widgets.getZoneWidgetIds(), (Ids{8, 9}));
    EXPECT_EQ(widgets.findZoneWidget(5), nullptr);
}

TEST(ZoneLists, PassingAHeldElementAgainKeepsIt)
{
    ZonesInfo zones;
    zones.setZoneInfo(makeZone({1}, {1}), 1);
    zones.setZoneInfo(makeZone({2}, {2}), 2);
    ZoneInfo* held = zones.findZone(2);

    // The list still owns this zone while a second unique_ptr to it is passed in. The setter has
    // to recognise its own element and let neither owner delete it.
    zones.setZoneInfo(std::unique_ptr<ZoneInfo>(held), 2);
    ASSERT_EQ(zones.findZone(2), held);
    EXPECT_EQ(held->ZoneWidgets, Ids{2}) << "the element is still alive and unchanged";

    // The same element now arrives under the id of another zone. It stays at index 1 and changes
    // its id from 2 to 1, so zone 1 is not replaced and, being first, is the one the finder
    // returns.
    zones.setZoneInfo(std::unique_ptr<ZoneInfo>(held), 1);
    EXPECT_EQ(zones.getZoneIds(), (Ids{1, 1})) << "it takes the new id in its place; nothing else is deleted";
    EXPECT_EQ(zones.Items[1].get(), held);
    EXPECT_EQ(zones.findZone(1)->ZoneWidgets, Ids{1});
}

// A lookup takes the first id in the zone's list and searches for that record. It gives null if
// the zone, the id or the record is missing.
TEST(ZoneLists, ZoneLookupsFollowTheFirstIdOfTheZone)
{
    IndicatorWidgetInfo indicator;
    EXPECT_EQ(indicator.findZoneRangeOfZone(0), nullptr);
    EXPECT_EQ(indicator.findZoneWidgetOfZone(-1), nullptr);

    indicator.Zones->setZoneInfo(makeZone({}, {5, 7}), 1);
    indicator.ZoneRanges->setZoneRangeInfo(makeRange(ZONERANGEVALUETYPE_NONE), 7);
    indicator.ZoneWidgets->setZoneWidgetInfo(std::make_unique<ZoneWidgetInfo>(), 1);
    EXPECT_EQ(indicator.findZoneRangeOfZone(1), nullptr) << "range 5 is absent; range 7 is never consulted";
    EXPECT_EQ(indicator.findZoneWidgetOfZone(1), nullptr) << "the zone names no widget";

    // Range 5 now stands behind range 7 in the list, yet it is found, since the order of ids in
    // the zone counts and not the order of the records.
    indicator.ZoneRanges->setZoneRangeInfo(makeRange(ZONERANGEVALUETYPE_LIST), 5);
    ASSERT_NE(indicator.findZoneRangeOfZone(1), nullptr);
    EXPECT_EQ(indicator.findZoneRangeOfZone(1)->ZoneRangeId, 5);
    EXPECT_EQ(indicator.findZoneRangeOfZone(2), nullptr);

    // The lists themselves may be null as well. Without Zones there is no id to follow, so the
    // widget lookup gives null although ZoneWidgets is still there.
    indicator.ZoneRanges.reset();
    indicator.Zones.reset();
    EXPECT_EQ(indicator.findZoneRangeOfZone(1), nullptr);
    EXPECT_EQ(indicator.findZoneWidgetOfZone(1), nullptr);
}

// A look that no list has stored yet has id -1, and that is what gets written.
TEST(ZoneRecords, DefaultsOfALook)
{
    const ZoneWidgetInfo widget;
    EXPECT_EQ(writeRecord(widget, "ZoneWidget"), declaration + defaultZoneWidgetXml(-1));
}

TEST(ZoneRecords, ClonesAreDeepAndNormaliseEnumerations)
{
    IndicatorWidgetInfo indicator = makeIndicator({0, 1});
    // Neither widget 2 nor range 5 exists. The clone copies the ids as they are and does not check
    // them against the records.
    indicator.Zones->findZone(1)->ZoneWidgets = {2};
    indicator.Zones->findZone(1)->ZoneRanges = {5};
    ZoneRangeInfo& range = *indicator.ZoneRanges->findZoneRange(0);
    range.ValueType = ZONERANGEVALUETYPE_INPUT;
    range.SelectedItem = "kept";
    range.Upper.reset();
    // Neither this 7 nor the 9 below is a listed value. The clone holds None and Center in their
    // place, while the selected item of an Input range is copied even though XML would drop it.
    indicator.ZoneRanges->findZoneRange(1)->ValueType = 7;
    indicator.ZoneWidgets->findZoneWidget(0)->Text->VerticalAlignment = 9;

    const auto copy = indicator.clone();
    EXPECT_EQ(copy->Zones->findZone(1)->getZoneWidgets(), Ids{2});
    EXPECT_EQ(copy->Zones->findZone(1)->getZoneRanges(), Ids{5});
    EXPECT_EQ(copy->ZoneRanges->findZoneRange(0)->SelectedItem, "kept");
    EXPECT_TRUE(copy->ZoneRanges->findZoneRange(0)->Upper) << "a missing threshold is recreated";
    EXPECT_EQ(copy->ZoneRanges->findZoneRange(1)->ValueType, ZONERANGEVALUETYPE_NONE);
    EXPECT_EQ(copy->ZoneWidgets->findZoneWidget(0)->Text->VerticalAlignment, VALIGNMENT_CENTER);

    // Changes the copy in a nested record and in an id list; the original must keep image 7 and
    // the single range id 0, which a shared pointer or list would not allow.
    copy->ZoneWidgets->findZoneWidget(0)->Background->Image->ImageId = 4;
    copy->Zones->findZone(0)->ZoneRanges.push_back(8);
    EXPECT_EQ(indicator.ZoneWidgets->findZoneWidget(0)->Background->Image->ImageId, 7);
    EXPECT_EQ(indicator.Zones->findZone(0)->ZoneRanges, Ids{0});

    // cloneDesign is the route for callers that do not know the design's class, so the cast checks
    // that the clone is an indicator again.
    indicator.Zones.reset();
    const auto design = indicator.cloneDesign();
    const auto* cloned = dynamic_cast<const IndicatorWidgetInfo*>(design.get());
    ASSERT_NE(cloned, nullptr);
    ASSERT_TRUE(cloned->Zones) << "a missing list is recreated empty";
    EXPECT_TRUE(cloned->Zones->Items.empty());
}

// The widget must exist, as nothing is checked on the way. The pointer is not owned and serves to
// compare identity, not just equal contents.
ImageInfoRef* imageOfWidget(const IndicatorWidgetInfo& indicator, std::int32_t widgetId)
{
    return indicator.ZoneWidgets->findZoneWidget(widgetId)->Background->Image.get();
}

TEST(ZoneRecords, ImageReferencesAreTheLooksOfZonesZeroAndOne)
{
    IndicatorWidgetInfo indicator = makeIndicator({0, 1, 2});
    // The zones name each other's widget, so the expected order, widget 1 before widget 0, can
    // come from the zones and not from the widget list.
    indicator.Zones->findZone(0)->ZoneWidgets = {1};
    indicator.Zones->findZone(1)->ZoneWidgets = {0};
    EXPECT_EQ(indicator.imageReferences(),
              (std::vector<ImageInfoRef*>{imageOfWidget(indicator, 1), imageOfWidget(indicator, 0)}))
        << "the look of zone 0 comes first";
    // Detaching resets the id to -1 where it equals the given one, and these images have 7.
    indicator.detachSettingsImage(8);
    EXPECT_EQ(imageOfWidget(indicator, 0)->ImageId, 7) << "another image id changes nothing";
    indicator.detachSettingsImage(7);
    EXPECT_EQ(imageOfWidget(indicator, 0)->ImageId, -1);
    EXPECT_EQ(imageOfWidget(indicator, 1)->ImageId, -1);
    EXPECT_EQ(imageOfWidget(indicator, 2)->ImageId, 7) << "only zones 0 and 1 are looked at";

    IndicatorWidgetInfo sparse = makeIndicator({1, 2});
    sparse.Zones->findZone(1)->ZoneWidgets.clear();
    EXPECT_TRUE(sparse.imageReferences().empty()) << "zone 0 is absent and zone 1 names no widget";
    // Zone 0 is added last and thus stands behind zones 1 and 2, but it is found by its id and not
    // by its position.
    sparse.Zones->setZoneInfo(makeZone({2}, {}), 0);
    EXPECT_EQ(sparse.imageReferences(), std::vector<ImageInfoRef*>{imageOfWidget(sparse, 2)});
    sparse.detachSettingsImage(7);
    // Widget 1 keeps its image because neither zone 0 nor zone 1 names it. Widget 2 loses its own
    // through zone 0.
    EXPECT_EQ(imageOfWidget(sparse, 1)->ImageId, 7);
    EXPECT_EQ(imageOfWidget(sparse, 2)->ImageId, -1);

    // Goes through the widget instead of the design: the call has to be passed on to the
    // indicator. Zone 0 is absent here, which must not keep zone 1 from being handled.
    WidgetInfo widget(WIDGETTYPE_INDICATOR);
    auto* design = widget.design<IndicatorWidgetInfo>();
    design->Zones->setZoneInfo(makeZone({4}, {}), 1);
    design->ZoneWidgets->setZoneWidgetInfo(makeWidgetWithImage(7), 4);
    widget.detachSettingsImage(7);
    EXPECT_EQ(imageOfWidget(*design, 4)->ImageId, -1);
}

} // namespace
