/*
 * Checks that the design records of widgets keep their content when written to XML, read back and
 * cloned, and that they drop references to a removed settings image. Some tests go through a whole
 * WidgetInfo, whose numeric type picks the design class; others pass a design straight to
 * writeRecord and readRecord. Expected text is compared exactly or by position, so element order
 * and default values are part of what is pinned. Tables of cases drive the tests that span many
 * widget types. The tests build their own objects and share only constant strings, small helpers
 * and a read-only case table, so they can run in any order.
 */
#include "Model/BadCast.h"
#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/Designs/LineEditWidgetInfo.h"
#include "Model/Designs/LineWidgetInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/PlayInfoWidgetInfo.h"
#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Designs/SystemMonitorWidgetInfo.h"
#include "Model/Designs/TransportControlsWidgetInfo.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/Designs/VellmarWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/WidgetInfo.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Prefix of the expected text wherever a whole written record is compared, because writeRecord
// puts the XML declaration before the root element.
const std::string& declaration = xmlDeclaration;
// Holds attributes only, without an element name, so the same text can be spliced into differently
// named colour elements such as On, Off and ValueColor.
const std::string blackColour = R"(Red="0" Green="0" Blue="0" Alpha="255")";

// Writes the complete widget, so the result carries the widget type and its other records as well
// as the design. Tests of a design alone call writeRecord with "Design" instead.
std::string widgetText(const WidgetInfo& widget)
{
    return writeRecord(widget, "Widget");
}

// Text with every occurrence of `part` taken out.
std::string without(std::string text, const std::string& part)
{
    // The search restarts at the beginning after each erase, so a match formed by joining the two
    // sides of a cut is removed too. `part` must not be empty: an empty string is found at 0
    // forever, erases nothing, and the loop would not end.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
    return text;
}

// One widget type with a paired edit and verification. The two functions run on different objects:
// `change` on a fresh widget, `check` on the widget read back from its text.
struct RoundTripCase
{
    int type;
    // Must set at least one written field to something other than its default, because the test
    // requires the text to differ from that of an untouched widget.
    std::function<void(WidgetInfo&)> change;
    std::function<void(const WidgetInfo&)> check;
};

// The table is a function-local static, built on the first call and kept until the program ends,
// so the returned reference stays valid for callers.
const std::vector<RoundTripCase>& roundTripCases()
{
    static const std::vector<RoundTripCase> cases = {
        {WIDGETTYPE_SLIDER,
         [](WidgetInfo& w) {
             auto* d = w.design<SliderWidgetInfo>();
             d->ReadOnly = true;
             d->Border->Size = 3;
             d->RoundedCorners = false;
             d->Gradation = GRADIENT_STYLE_RADIALTOPLEFT;
             d->On->Red = 200;
             // The bound values are text, not numbers, so "-inf" has to come back letter for
             // letter. The integer limits of the slider are the separate QztLowerValue and
             // QztUpperValue.
             d->LowerBoundValue = "-inf";
             d->UpperBoundValue = "10";
             d->Direction = DIRECTION_POSITIVENINETYDEGREES;
             d->SlitWidth = 4;
             d->KnobStyle = KNOBSTYLE_TYPEC;
             d->KnobWidth = 12;
             d->KnobImage->ImageId = 5;
             d->Scale->Width = 9;
             d->KnobTooltip = false;
             d->TooltipType = QZTPRMTOOLTIPTYPE_RAW;
             d->HomePosition = -6;
             d->QztLowerValue = -100;
             d->QztUpperValue = 400;
         },
         [](const WidgetInfo& w) {
             // Only a sample of the changed fields is looked at. The others, such as SlitWidth and
             // KnobWidth, are covered when the test writes the read widget again and compares the
             // two texts.
             const auto* d = w.design<SliderWidgetInfo>();
             EXPECT_TRUE(d->ReadOnly);
             EXPECT_EQ(d->KnobStyle, KNOBSTYLE_TYPEC);
             EXPECT_EQ(d->KnobImage->ImageId, 5);
             EXPECT_EQ(d->Scale->Width, 9);
             EXPECT_FALSE(d->KnobTooltip);
             EXPECT_EQ(d->TooltipType, QZTPRMTOOLTIPTYPE_RAW);
             EXPECT_EQ(d->LowerBoundValue, "-inf");
             EXPECT_EQ(d->QztLowerValue, -100);
             EXPECT_EQ(d->QztUpperValue, 400);
         }},
        {WIDGETTYPE_METER,
         [](WidgetInfo& w) {
             auto* d = w.design<MeterWidgetInfo>();
             d->RoundedCorners = false;
             d->ColorStyle = COLORSTYLE_TRI;
             // The surrounding spaces are deliberate input: they must survive, which shows that
             // neither writing nor reading trims this text.
             d->ColorThreshold1 = " -12 ";
             d->ColorThreshold2 = "-3";
             d->Off->Blue = 50;
             d->SlitWidth = 2;
             d->MeterType = METERTYPE_POINT;
             d->BarBasePoint = BARBASEPOINT_CENTER;
             d->Scale->Type = QZTSCALETYPE_METER_LEVEL;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<MeterWidgetInfo>();
             EXPECT_EQ(d->ColorStyle, COLORSTYLE_TRI);
             EXPECT_EQ(d->ColorThreshold1, " -12 ");
             EXPECT_EQ(d->Off->Blue, 50);
             EXPECT_EQ(d->MeterType, METERTYPE_POINT);
             EXPECT_EQ(d->BarBasePoint, BARBASEPOINT_CENTER);
             EXPECT_EQ(d->Scale->Type, QZTSCALETYPE_METER_LEVEL);
         }},
        {WIDGETTYPE_DIAL,
         [](WidgetInfo& w) {
             auto* d = w.design<DialWidgetInfo>();
             d->DialType = DIALTYPE_A;
             d->ReadOnly = true;
             d->BaseValue = "0";
             // A negative angle shows that the sign survives, and 270 below differs from the
             // default end angle of 300.
             d->StartAngle = -30;
             d->EndAngle = 270;
             d->GripShape = GRIPSHAPE_TRIANGLE;
             d->GripSize = 4;
             d->KnobColor->Red = 10;
             d->BandOffColor->Green = 77;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<DialWidgetInfo>();
             EXPECT_EQ(d->DialType, DIALTYPE_A);
             EXPECT_EQ(d->BaseValue, "0");
             EXPECT_EQ(d->StartAngle, -30);
             EXPECT_EQ(d->EndAngle, 270);
             EXPECT_EQ(d->GripShape, GRIPSHAPE_TRIANGLE);
             EXPECT_EQ(d->BandOffColor->Green, 77);
         }},
        {WIDGETTYPE_SHAPE,
         [](WidgetInfo& w) {
             auto* d = w.design<ShapeWidgetInfo>();
             d->ShapeType = SHAPE_POLYGON;
             d->ShapePolygonPoints = "0,0 10,0 5,8";
             // Zero differs from the default radius of 10 for this type, so it must be written out
             // and read back. If the writer left out zeros, the read widget would come back with
             // 10.
             d->CornerRadius = 0;
             d->BackgroundColor->Color->Red = 1;
             d->BackgroundColor->Image->ImageId = 4;
             d->TextVisible = false;
             d->Text = "Hi";
             d->Effect = EFFECT_SHADOW_TOPRIGHT;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<ShapeWidgetInfo>();
             EXPECT_EQ(d->ShapeType, SHAPE_POLYGON);
             EXPECT_EQ(d->ShapePolygonPoints, "0,0 10,0 5,8");
             EXPECT_EQ(d->CornerRadius, 0);
             EXPECT_EQ(d->BackgroundColor->Image->ImageId, 4);
             EXPECT_EQ(d->Text, "Hi");
             EXPECT_EQ(d->Effect, EFFECT_SHADOW_TOPRIGHT);
         }},
        {WIDGETTYPE_LINE,
         [](WidgetInfo& w) {
             auto* d = w.design<LineWidgetInfo>();
             // Four different numbers with mixed signs, so a swap of X and Y or of start and end
             // would show up. Each coordinate is written as its own attribute, for example
             // StartPointX.
             d->StartPoint = {-5, 6};
             d->EndPoint = {70, -8};
             d->Style = LINESTYLE_DASHDOTLINE;
             d->Color->Alpha = 128;
             d->Width = 4;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<LineWidgetInfo>();
             EXPECT_EQ(d->StartPoint.X, -5);
             EXPECT_EQ(d->StartPoint.Y, 6);
             EXPECT_EQ(d->EndPoint.X, 70);
             EXPECT_EQ(d->EndPoint.Y, -8);
             EXPECT_EQ(d->Style, LINESTYLE_DASHDOTLINE);
             EXPECT_EQ(d->Width, 4);
         }},
        {WIDGETTYPE_IMAGE,
         [](WidgetInfo& w) {
             auto* d = w.design<ImageWidgetInfo>();
             d->Text = "caption";
             d->HorizontalAlignment = HALIGNMENT_RIGHT;
             d->Effect = EFFECT_SHADOW_TOP;
             // A new image reference has the settings type, so the preset type is a real change.
             d->BackgroundColor->Image->ImageType = IMAGETYPE_PRESET;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<ImageWidgetInfo>();
             EXPECT_EQ(d->Text, "caption");
             EXPECT_EQ(d->HorizontalAlignment, HALIGNMENT_RIGHT);
             EXPECT_EQ(d->Effect, EFFECT_SHADOW_TOP);
             EXPECT_EQ(d->BackgroundColor->Image->ImageType, IMAGETYPE_PRESET);
         }},
        {WIDGETTYPE_VALUE,
         [](WidgetInfo& w) {
             auto* d = w.design<ValueWidgetInfo>();
             d->TextVisible = false;
             d->VerticalAlignment = VALIGNMENT_BOTTOM;
             d->HomePosition = 3;
             d->DisplayType = QZTWIDGETPRMDISPLAYTYPE_NORMALIZED;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<ValueWidgetInfo>();
             EXPECT_FALSE(d->TextVisible);
             EXPECT_EQ(d->VerticalAlignment, VALIGNMENT_BOTTOM);
             EXPECT_EQ(d->HomePosition, 3);
             EXPECT_EQ(d->DisplayType, QZTWIDGETPRMDISPLAYTYPE_NORMALIZED);
         }},
        {WIDGETTYPE_PLAYINFO,
         [](WidgetInfo& w) {
             auto* d = w.design<PlayInfoWidgetInfo>();
             d->CornerRadius = 6;
             d->Background->Image->ImageId = 9;
             d->FontDescription = "Sans,12";
             d->TextColor->Red = 255;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<PlayInfoWidgetInfo>();
             EXPECT_EQ(d->CornerRadius, 6);
             EXPECT_EQ(d->Background->Image->ImageId, 9);
             EXPECT_EQ(d->FontDescription, "Sans,12");
             EXPECT_EQ(d->TextColor->Red, 255);
         }},
        {WIDGETTYPE_TRANSPORT,
         [](WidgetInfo& w) {
             auto* d = w.design<TransportControlsWidgetInfo>();
             d->Buttons->Green = 200;
             d->CornerRadius = 4;
             d->Gradation = GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT;
             d->Border->Enable = true;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<TransportControlsWidgetInfo>();
             EXPECT_EQ(d->Buttons->Green, 200);
             EXPECT_EQ(d->CornerRadius, 4);
             EXPECT_EQ(d->Gradation, GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT);
             EXPECT_TRUE(d->Border->Enable);
         }},
        {WIDGETTYPE_LINEEDIT,
         [](WidgetInfo& w) {
             auto* d = w.design<LineEditWidgetInfo>();
             d->ReadOnly = true;
             d->ShapePolygonPoints = "1,2";
             d->DisplayType = QZTWIDGETPRMDISPLAYTYPE_NORMALIZED;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<LineEditWidgetInfo>();
             EXPECT_TRUE(d->ReadOnly);
             EXPECT_EQ(d->ShapePolygonPoints, "1,2");
             EXPECT_EQ(d->DisplayType, QZTWIDGETPRMDISPLAYTYPE_NORMALIZED);
         }},
        {WIDGETTYPE_SYSTEMMONITOR,
         [](WidgetInfo& w) {
             auto* d = w.design<SystemMonitorWidgetInfo>();
             d->ShapeType = SHAPE_ELLIPSE;
             d->FontDescription = "Mono";
             d->Direction = DIRECTION_NEGATIVENINETYDEGREES;
             d->Effect = EFFECT_SHADOW_BOTTOMRIGHT;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<SystemMonitorWidgetInfo>();
             EXPECT_EQ(d->ShapeType, SHAPE_ELLIPSE);
             EXPECT_EQ(d->FontDescription, "Mono");
             EXPECT_EQ(d->Direction, DIRECTION_NEGATIVENINETYDEGREES);
             EXPECT_EQ(d->Effect, EFFECT_SHADOW_BOTTOMRIGHT);
         }},
        {WIDGETTYPE_VELLMAR,
         [](WidgetInfo& w) {
             auto* d = w.design<VellmarWidgetInfo>();
             // A negative radius is kept as it is; nothing on the way to XML and back clamps it to
             // zero.
             d->CornerRadius = -2;
             d->TextColor->Blue = 33;
             d->Effect = EFFECT_SHADOW_LEFT;
         },
         [](const WidgetInfo& w) {
             const auto* d = w.design<VellmarWidgetInfo>();
             // A failed ASSERT inside a lambda returns from the lambda only, so it protects the
             // lines below from a null pointer while the calling test carries on.
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->CornerRadius, -2);
             EXPECT_EQ(d->TextColor->Blue, 33);
             EXPECT_EQ(d->Effect, EFFECT_SHADOW_LEFT);
         }},
    };
    return cases;
}

TEST(ValueDesigns, EveryTypeSurvivesAWidgetRoundTrip)
{
    for (const auto& c : roundTripCases()) {
        // Adds the type number to failure messages, since the same expectations run for all the
        // cases.
        SCOPED_TRACE(c.type);
        WidgetInfo widget(c.type);
        ASSERT_NE(widget.design(), nullptr);
        // Must be taken before `change` runs, as it is the baseline that shows the edits reached
        // the text.
        const std::string defaults = widgetText(widget);
        c.change(widget);
        const std::string written = widgetText(widget);
        EXPECT_NE(written, defaults) << "every changed field must reach the text";

        const WidgetInfo read = readRecord<WidgetInfo>(written);
        ASSERT_NE(read.design(), nullptr);
        EXPECT_EQ(read.design()->widgetType(), c.type);
        c.check(read);
        // Writing the read widget must reproduce the first text exactly. This catches a field that
        // was written but not read back, even when `check` does not look at it.
        EXPECT_EQ(widgetText(read), written);
    }
}

TEST(ValueDesigns, DesignIsWrittenAfterParametersOnlyForDisplayTypes)
{
    const struct
    {
        int type;
        // True when the design element is expected after both the parameter and the label
        // elements, false when it comes before both.
        bool designLast;
    } cases[] = {
        {WIDGETTYPE_SLIDER, false},   {WIDGETTYPE_METER, false},         {WIDGETTYPE_DIAL, false},
        {WIDGETTYPE_SHAPE, true},     {WIDGETTYPE_LINE, true},           {WIDGETTYPE_IMAGE, true},
        {WIDGETTYPE_VALUE, true},     {WIDGETTYPE_PLAYINFO, false},      {WIDGETTYPE_TRANSPORT, false},
        {WIDGETTYPE_LINEEDIT, true},  {WIDGETTYPE_SYSTEMMONITOR, false}, {WIDGETTYPE_VELLMAR, false},
    };
    for (const auto& c : cases) {
        WidgetInfo widget(c.type);
        // A new widget may lack a parameter or label record. Both are created so that their
        // elements appear in the text; a missing one would give npos, which no design offset can
        // exceed, and the order check would mean nothing.
        if (!widget.Parameter)
            widget.Parameter = makeOwned<WidgetParamInfo>();
        if (!widget.Label)
            widget.Label = makeOwned<WidgetLabelInfo>();
        const std::string text = widgetText(widget);
        const auto design = text.find("<Design");
        const auto parameter = text.find("<Parameter");
        const auto label = text.find("<Label");
        ASSERT_NE(design, std::string::npos) << c.type;
        // Offsets stand for order. With the design at 400 and the parameter at 90, `design >
        // parameter` is true, which is right only for a case marked true.
        EXPECT_EQ(design > parameter, c.designLast) << c.type;
        EXPECT_EQ(design > label, c.designLast) << c.type;
    }
}

TEST(ValueDesigns, DefaultSliderTextInterleavesAttributesAndElements)
{
    // Builds the expected text of an untouched image reference under a given element name. It is
    // used for both the slider's KnobImage and the Image inside its Scale; the id -1 is also what
    // a detached reference gets.
    const auto image = [](const std::string& name) {
        return "<" + name + R"( Enable="false" ImageId="-1">)" +
               "<ImageType>ID_RESSTR_LISTS_IMAGETYPE_SETTINGS</ImageType><ExpansionMode>ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT</ExpansionMode></" + name + ">";
    };
    // An untouched scale has no text for its font and type, so both appear as self-closing
    // elements rather than being left out.
    const std::string scale = R"(<Scale Width="0" ValueVisible="true">)"
                              "<Position>ID_RESSTR_LISTS_SCALEPOSITION_RIGHT</Position><Color " +
                              blackColour + "/><ValueFont/><ValueColor " + blackColour + "/>" + image("Image") +
                              "<Type/></Scale>";
    // In a slider, booleans and integers become attributes of the start tag, while enumerations,
    // text and nested records become child elements. The comparison is exact, so reordering the
    // writer's fields or changing a constructor default breaks it.
    EXPECT_EQ(writeRecord(SliderWidgetInfo(), "Design"),
              declaration +
                  R"(<Design ReadOnly="false" RoundedCorners="true" SlitWidth="0" KnobWidth="0" KnobTooltip="true" )"
                  R"(HomePosition="0" QztLowerValue="0" QztUpperValue="100">)"
                  R"(<Border Size="0" Enable="false"><Type>ID_RESSTR_LISTS_BORDERSTYLE_NONE</Type><Color )" +
                  blackColour + "/></Border><Gradation>ID_RESSTR_LISTS_GRADIENT_NONE</Gradation><On " + blackColour +
                  "/><Off " + blackColour + "/><LowerBoundValue/><UpperBoundValue/>"
                  "<Direction>ID_RESSTR_LISTS_DIRECTION_ZERODEGREES</Direction>"
                  "<KnobStyle>ID_RESSTR_LISTS_KNOBSTYLE_RINGA</KnobStyle>" +
                  image("KnobImage") + scale +
                  "<TooltipType>ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_NORMALIZED</TooltipType></Design>");
}

TEST(ValueDesigns, TransportWritesItsBorderLast)
{
    TransportControlsWidgetInfo transport;
    // With the image record gone, the background must be written with its colour alone: a null
    // record leaves no element behind, not even an empty one.
    transport.Background->Image.reset();
    transport.Buttons->Red = 9;
    transport.CornerRadius = 3;
    // The border comes after the gradation here, whereas a slider writes its border first. The
    // untouched background colour is 180 in each channel, not black.
    EXPECT_EQ(writeRecord(transport, "Design"),
              declaration + R"(<Design CornerRadius="3"><Background><Color Red="180" Green="180" Blue="180" )"
                            R"(Alpha="255"/></Background><Buttons Red="9" Green="0" Blue="0" Alpha="255"/>)"
                            "<Gradation>ID_RESSTR_LISTS_GRADIENT_NONE</Gradation>"
                            R"(<Border Size="0" Enable="false"><Type>ID_RESSTR_LISTS_BORDERSTYLE_NONE</Type>)"
                            "<Color " + blackColour + "/></Border></Design>");
}

TEST(ValueDesigns, EmptyDesignElementsGiveConstructorDefaults)
{
    const auto widget = [](int type) {
        // The numeric WidgetType attribute selects the design class. The Design element carries
        // nothing, so values found afterwards can come only from the constructor.
        return readRecord<WidgetInfo>("<Widget WidgetType=\"" + std::to_string(type) + "\"><Design/></Widget>");
    };

    // The widget is kept in a variable because it owns the design; the pointer taken from it below
    // is valid only while the widget lives.
    const WidgetInfo slider = widget(WIDGETTYPE_SLIDER);
    const auto* s = slider.design<SliderWidgetInfo>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->KnobStyle, KNOBSTYLE_RINGA);
    EXPECT_TRUE(s->KnobTooltip);
    EXPECT_EQ(s->TooltipType, QZTPRMTOOLTIPTYPE_NORMALIZED);
    EXPECT_TRUE(s->RoundedCorners);
    EXPECT_EQ(s->QztLowerValue, 0);
    EXPECT_EQ(s->QztUpperValue, 100);
    EXPECT_EQ(s->LowerBoundValue, "");
    EXPECT_EQ(s->UpperBoundValue, "");

    const WidgetInfo meter = widget(WIDGETTYPE_METER);
    const auto* m = meter.design<MeterWidgetInfo>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MeterType, METERTYPE_BAR);
    EXPECT_EQ(m->BarBasePoint, BARBASEPOINT_MIN);
    EXPECT_EQ(m->ColorStyle, COLORSTYLE_SINGLE);

    // The temporary widget lives until the end of this full expression, long enough for its design
    // to be written. The resulting string is independent of it.
    const std::string dial = writeRecord(*widget(WIDGETTYPE_DIAL).design<DialWidgetInfo>(), "Design");
    EXPECT_NE(dial.find("<DialType>ID_RESSTR_LISTS_DIALTYPE_C</DialType>"), std::string::npos);
    // Searching for the three attributes as one piece checks their order and adjacency as well as
    // their values.
    EXPECT_NE(dial.find(R"(StartAngle="0" EndAngle="300" GripSize="10")"), std::string::npos);
    EXPECT_NE(dial.find("<GripShape>ID_RESSTR_LISTS_GRIPSHAPE_CIRCLE</GripShape>"), std::string::npos);

    EXPECT_EQ(writeRecord(*widget(WIDGETTYPE_LINE).design<LineWidgetInfo>(), "Design"),
              declaration + R"(<Design StartPointX="0" StartPointY="0" EndPointX="0" EndPointY="0" Width="1">)"
                            "<Style>ID_RESSTR_LISTS_LINESTYLE_SOLIDLINE</Style><Color " + blackColour +
                            "/></Design>");
}

TEST(ValueDesigns, CornerRadiusAndAlignmentDefaults)
{
    const struct
    {
        int type;
        // Kept as text because it is matched against the attribute as written, not against a
        // number.
        const char* cornerRadius;
        // False skips the alignment check only; it does not demand that the alignment elements are
        // absent.
        bool aligned;
    } cases[] = {
        {WIDGETTYPE_SHAPE, "10", true},    {WIDGETTYPE_IMAGE, "10", true},
        {WIDGETTYPE_VALUE, "10", true},    {WIDGETTYPE_LINEEDIT, "10", true},
        {WIDGETTYPE_SYSTEMMONITOR, "10", true}, {WIDGETTYPE_VELLMAR, "10", true},
        {WIDGETTYPE_PLAYINFO, "0", false}, {WIDGETTYPE_TRANSPORT, "0", false},
    };
    for (const auto& c : cases) {
        const std::string text = widgetText(WidgetInfo(c.type));
        // The closing quote is part of the search, so an expected "10" does not also match a
        // written "100".
        EXPECT_NE(text.find(std::string("CornerRadius=\"") + c.cornerRadius + "\""), std::string::npos) << c.type;
        if (!c.aligned)
            continue;
        EXPECT_NE(text.find("<VerticalAlignment>ID_RESSTR_LISTS_VALIGNMENT_CENTER</VerticalAlignment>"
                            "<HorizontalAlignment>ID_RESSTR_LISTS_HALIGNMENT_CENTER</HorizontalAlignment>"),
                  std::string::npos)
            << c.type;
    }
}

TEST(ValueDesigns, ReadingIsStrictForIntegersOnly)
{
    // Integer attributes are parsed strictly: a fraction, an empty value and an exponent each
    // throw, even where the number would be whole. An absent attribute is different and simply
    // leaves the default.
    EXPECT_THROW(readRecord<DialWidgetInfo>(R"(<Design EndAngle="300.0"/>)"), BadCast);
    EXPECT_THROW(readRecord<ImageWidgetInfo>(R"(<Design CornerRadius=""/>)"), BadCast);
    EXPECT_THROW(readRecord<LineWidgetInfo>(R"(<Design EndPointY="1e2"/>)"), BadCast);

    // Unknown attributes and elements are skipped without an error, so the listed ones beside them
    // still take effect.
    const SliderWidgetInfo slider = readRecord<SliderWidgetInfo>(
        R"(<Design KnobTooltip="TRUE" Unknown="x"><KnobStyle>ID_RESSTR_LISTS_KNOBSTYLE_TYPEA</KnobStyle>)"
        R"(<Other/><Gradation>ID_RESSTR_LISTS_GRADIENT_STYLE3</Gradation></Design>)");
    // The default for KnobTooltip is true, so a false here proves that "TRUE" was read and judged
    // not to be true, rather than ignored.
    EXPECT_FALSE(slider.KnobTooltip) << "only the exact word true is true";
    EXPECT_EQ(slider.KnobStyle, KNOBSTYLE_TYPEA);
    EXPECT_EQ(slider.Gradation, GRADIENT_STYLE_RADIALCENTER) << "an older gradient name still reads";

    const MeterWidgetInfo meter =
        readRecord<MeterWidgetInfo>("<Design><ColorThreshold1> 5 </ColorThreshold1></Design>");
    EXPECT_EQ(meter.ColorThreshold1, " 5 ");
    EXPECT_EQ(meter.getColorThreshold1(), " 5 ");

    // The fallback for an unlisted name is the dotted line, not the solid line that a missing
    // Style element leaves in place. The two cases must stay distinct.
    const LineWidgetInfo line = readRecord<LineWidgetInfo>("<Design><Style>dotted</Style></Design>");
    EXPECT_EQ(line.Style, LINESTYLE_DOTLINE) << "an unlisted name gives the read fallback";
}

TEST(ValueDesigns, RepeatedRecordElementReplacesTheEarlierOne)
{
    // The second KnobColor starts from a fresh record and is not merged into the first. Red 40 and
    // green 50 are therefore lost and return to 0, and only blue 60 remains.
    const DialWidgetInfo dial = readRecord<DialWidgetInfo>(
        R"(<Design><KnobColor Red="40" Green="50"/><KnobColor Blue="60"/></Design>)");
    EXPECT_EQ(dial.KnobColor->Red, 0);
    EXPECT_EQ(dial.KnobColor->Green, 0);
    EXPECT_EQ(dial.KnobColor->Blue, 60);
}

TEST(ValueDesigns, BackgroundColorIsAWholeBackgroundRecord)
{
    // Despite its name, BackgroundColor holds nested Color and Image records. The Red="1" on the
    // outer element has no effect, so red comes from the inner element as 20.
    const ImageWidgetInfo image = readRecord<ImageWidgetInfo>(
        R"(<Design><BackgroundColor Red="1"><Color Red="20" Green="30" Blue="40" Alpha="50"/>)"
        R"(<Image ImageId="7"/></BackgroundColor></Design>)");
    EXPECT_EQ(image.BackgroundColor->Color->Red, 20);
    EXPECT_EQ(image.BackgroundColor->Color->Alpha, 50);
    EXPECT_EQ(image.BackgroundColor->Image->ImageId, 7);
}

TEST(ValueDesigns, ImageAndShapeDifferOnlyInThePlaceOfEffect)
{
    // Accepts both designs because ShapeWidgetInfo derives from ImageWidgetInfo, so the same
    // values are set through the shared base.
    const auto fill = [](ImageWidgetInfo& design) {
        design.ShapeType = SHAPE_ELLIPSE;
        design.Text = "t";
        design.Effect = EFFECT_SHADOW_BOTTOMLEFT;
    };
    ImageWidgetInfo image;
    ShapeWidgetInfo shape;
    fill(image);
    fill(shape);
    const std::string imageText = writeRecord(image, "Design");
    const std::string shapeText = writeRecord(shape, "Design");
    const std::string effect = "<Effect>ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT</Effect>";

    EXPECT_NE(imageText, shapeText);
    // Once the Effect element is cut from each text, nothing may differ, which proves that its
    // place is the only difference.
    EXPECT_EQ(without(imageText, effect), without(shapeText, effect));
    // An image writes the effect between gradation and background, while a shape writes it as the
    // last child, after the direction.
    EXPECT_NE(imageText.find("</Gradation>" + effect + "<BackgroundColor>"), std::string::npos);
    EXPECT_NE(shapeText.find("</Direction>" + effect + "</Design>"), std::string::npos);
    // Reading goes by element name, not position: shape text loads into an image design, which
    // then writes it in its own order.
    EXPECT_EQ(writeRecord(readRecord<ImageWidgetInfo>(shapeText), "Design"), imageText)
        << "readers accept either order";
}

TEST(ValueDesigns, SystemMonitorAndTileShareTheirXml)
{
    SystemMonitorWidgetInfo monitor;
    VellmarWidgetInfo tile;
    monitor.Effect = tile.Effect = EFFECT_SHADOW_RIGHT;
    monitor.FontDescription = tile.FontDescription = "Sans";
    const std::string text = writeRecord(monitor, "Design");
    EXPECT_EQ(writeRecord(tile, "Design"), text);
    EXPECT_LT(text.find("</Direction>"), text.find("<Effect>"));

    // Both designs give identical XML, so nothing inside the Design element can tell them apart.
    // The class must be chosen from the widget type alone.
    std::string widget = widgetText(WidgetInfo(WIDGETTYPE_VELLMAR));
    const WidgetInfo read = readRecord<WidgetInfo>(widget);
    ASSERT_NE(read.design(), nullptr);
    // typeid applied to a reference to a polymorphic object reports the class of the actual
    // object, not the declared base class.
    const WidgetDesign& readDesign = *read.design();
    EXPECT_EQ(typeid(readDesign), typeid(VellmarWidgetInfo));

    // Cloning through the base interface must keep the exact class. A copy made as the other
    // design would write the same XML but report the wrong widget type.
    const auto copy = tile.cloneDesign();
    const WidgetDesign& copied = *copy;
    EXPECT_EQ(typeid(copied), typeid(VellmarWidgetInfo));
    EXPECT_EQ(copy->widgetType(), WIDGETTYPE_VELLMAR);
    EXPECT_EQ(static_cast<VellmarWidgetInfo&>(*copy).FontDescription, "Sans");
}

TEST(ValueDesigns, ClonesOwnTheirRecords)
{
    // Held by pointer so that the original can be destroyed halfway through the test while its
    // clone lives on.
    auto slider = std::make_unique<WidgetInfo>(WIDGETTYPE_SLIDER);
    auto* source = slider->design<SliderWidgetInfo>();
    source->Border->Color->Red = 11;
    source->KnobImage->ImageId = 3;
    source->Scale->Width = 8;

    const auto copy = slider->clone();
    auto* cloned = copy->design<SliderWidgetInfo>();
    ASSERT_NE(cloned, nullptr);
    ASSERT_NE(cloned, source);
    EXPECT_EQ(cloned->Border->Color->Red, 11);
    // Changes to the clone must not reach the original. Red goes to 99 here while the source still
    // reads 11, which would fail if the nested records were shared.
    cloned->Border->Color->Red = 99;
    cloned->KnobImage->ImageId = 4;
    cloned->Scale->Width = 1;
    EXPECT_EQ(source->Border->Color->Red, 11);
    EXPECT_EQ(source->KnobImage->ImageId, 3);
    EXPECT_EQ(source->Scale->Width, 8);

    // Destroys the original, after which `source` dangles and must not be used. The clone has to
    // stay readable and writable by itself.
    slider.reset();
    EXPECT_EQ(cloned->KnobImage->ImageId, 4);
    EXPECT_NE(widgetText(*copy).find("<KnobImage"), std::string::npos);

    LineWidgetInfo line;
    line.StartPoint = {1, 2};
    line.EndPoint = {3, 4};
    const auto lineCopy = line.clone();
    line.EndPoint.X = 30;
    EXPECT_EQ(lineCopy->StartPoint.Y, 2);
    EXPECT_EQ(lineCopy->EndPoint.X, 3);
}

TEST(ValueDesigns, ClonesNormaliseEnumerationsAndRecreateMissingRecords)
{
    SliderWidgetInfo slider;
    // Enumeration fields are plain integers and accept numbers that name nothing. The getter then
    // returns a fallback name, and the clone stores the value of that fallback instead of 42.
    slider.KnobStyle = 42;
    slider.Gradation = 99;
    slider.Border.reset();
    slider.Scale.reset();
    EXPECT_EQ(slider.getKnobStyle(), "ID_RESSTR_LISTS_KNOBSTYLE_RINGA");
    const auto copy = slider.clone();
    EXPECT_EQ(copy->KnobStyle, KNOBSTYLE_RINGA);
    // The unlisted 99 does not become the default either: an untouched slider has no gradient,
    // while this fallback is a linear one.
    EXPECT_EQ(copy->Gradation, GRADIENT_STYLE_LINEARLEFTTORIGHT) << "the write fallback, not the read one";
    // A record missing in the original appears in the clone with its default content, so a clone
    // is not an exact image of a design with null records.
    ASSERT_TRUE(copy->Border);
    EXPECT_EQ(copy->Border->Size, 0);
    ASSERT_TRUE(copy->Scale);
    EXPECT_EQ(copy->Scale->Position, SCALEPOSITION_RIGHT);

    LineWidgetInfo line;
    // The unlisted 9 becomes a solid line on cloning, whereas an unlisted name in XML is read as a
    // dotted line.
    line.Style = 9;
    EXPECT_EQ(line.clone()->Style, LINESTYLE_SOLIDLINE);

    ShapeWidgetInfo shape;
    shape.Effect = 20;
    shape.VerticalAlignment = 5;
    const auto shapeCopy = shape.clone();
    EXPECT_EQ(shapeCopy->Effect, EFFECT_SHADOW_TOP);
    EXPECT_EQ(shapeCopy->VerticalAlignment, VALIGNMENT_CENTER);
}

TEST(ValueDesigns, GettersNameTheirOwnTables)
{
    ValueWidgetInfo value;
    value.DisplayType = QZTWIDGETPRMDISPLAYTYPE_NORMALIZED;
    value.VerticalAlignment = VALIGNMENT_BOTTOM;
    MeterWidgetInfo meter;
    meter.ColorStyle = COLORSTYLE_C;
    DialWidgetInfo dial;
    dial.GripShape = GRIPSHAPE_LINE;
    ImageWidgetInfo image;
    image.Effect = EFFECT_SHADOW_TOPLEFT;
    PlayInfoWidgetInfo playInfo;
    playInfo.Gradation = GRADIENT_STYLE_RADIALTOPRIGHT;

    const struct
    {
        // Getter results are stored as strings, so entries taken from temporary designs outlive
        // those objects, and the comparison is by content. The display type uses a longer name
        // prefix than the other entries.
        std::string actual;
        const char* expected;
    } cases[] = {
        {value.getDisplayType(), "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_NORMALIZED"},
        {value.getVerticalAlignment(), "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM"},
        {value.getHorizontalAlignment(), "ID_RESSTR_LISTS_HALIGNMENT_CENTER"},
        {SliderWidgetInfo().getTooltipType(), "ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_NORMALIZED"},
        {meter.getColorStyle(), "ID_RESSTR_LISTS_COLORSTYLE_C"},
        {meter.getBarBasePoint(), "ID_RESSTR_LISTS_BARBASEPOINT_MIN"},
        {dial.getGripShape(), "ID_RESSTR_LISTS_GRIPSHAPE_LINE"},
        {dial.getDialType(), "ID_RESSTR_LISTS_DIALTYPE_C"},
        {image.getEffect(), "ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT"},
        {ShapeWidgetInfo().getShapeType(), "ID_RESSTR_LISTS_SHAPE_RECTANGLE"},
        {playInfo.getGradation(), "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPRIGHT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// The settings-image references each design type resets when an image is
// removed from the project.
struct DetachCase
{
    int type;
    // Returns non-owning pointers into the widget's design. They are valid only while the widget
    // lives and its image records are not replaced.
    std::function<std::vector<ImageInfoRef*>(WidgetInfo&)> images;
};

// Finds the background image for the types that keep it in BackgroundColor, trying one base class
// and then the other. The widget must already have a design.
std::vector<ImageInfoRef*> backgroundColorImage(WidgetInfo& widget)
{
    if (auto* value = dynamic_cast<ValueWidgetInfo*>(widget.design()))
        return {value->BackgroundColor->Image.get()};
    // The reference form of the cast throws std::bad_cast when the design is of neither class, so
    // a wrong table entry fails instead of yielding a null pointer.
    return {dynamic_cast<ImageWidgetInfo&>(*widget.design()).BackgroundColor->Image.get()};
}

TEST(ValueDesigns, DetachingASettingsImageResetsTheDesignsReferences)
{
    const DetachCase cases[] = {
        {WIDGETTYPE_SLIDER,
         [](WidgetInfo& w) {
             auto* d = w.design<SliderWidgetInfo>();
             // A slider holds two image references, one of them nested in its scale, and a single
             // detach call must reset both.
             return std::vector<ImageInfoRef*>{d->KnobImage.get(), d->Scale->Image.get()};
         }},
        {WIDGETTYPE_METER,
         [](WidgetInfo& w) { return std::vector<ImageInfoRef*>{w.design<MeterWidgetInfo>()->Scale->Image.get()}; }},
        {WIDGETTYPE_SHAPE, backgroundColorImage},
        {WIDGETTYPE_IMAGE, backgroundColorImage},
        {WIDGETTYPE_VALUE, backgroundColorImage},
        {WIDGETTYPE_LINEEDIT, backgroundColorImage},
        {WIDGETTYPE_PLAYINFO,
         [](WidgetInfo& w) {
             return std::vector<ImageInfoRef*>{w.design<PlayInfoWidgetInfo>()->Background->Image.get()};
         }},
        {WIDGETTYPE_TRANSPORT,
         [](WidgetInfo& w) {
             return std::vector<ImageInfoRef*>{w.design<TransportControlsWidgetInfo>()->Background->Image.get()};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WidgetInfo widget(c.type);
        // The pointers are collected before detaching and read afterwards, so the test relies on
        // references being reset in place, not replaced by new objects.
        const auto images = c.images(widget);
        for (ImageInfoRef* image : images) {
            image->ImageType = IMAGETYPE_SETTINGS;
            image->ImageId = 7;
        }
        // The id 8 matches nothing, so all references must keep 7. Doing this first catches a
        // detach that resets references without comparing the id.
        widget.detachSettingsImage(8);
        for (const ImageInfoRef* image : images)
            EXPECT_EQ(image->ImageId, 7);
        widget.detachSettingsImage(7);
        for (const ImageInfoRef* image : images)
            EXPECT_EQ(image->ImageId, -1);
    }
}

TEST(ValueDesigns, DetachingSkipsMissingRecords)
{
    SliderWidgetInfo slider;
    // Setting the id is enough, because a new reference already has the settings type.
    slider.KnobImage->ImageId = 7;
    // The missing scale image must not stop the knob image from being reset in the same call.
    slider.Scale->Image.reset();
    slider.detachSettingsImage(7);
    EXPECT_EQ(slider.KnobImage->ImageId, -1);

    // From here on there is nothing left to compare in these designs; the calls only have to get
    // past null records at different depths and return.
    slider.KnobImage.reset();
    slider.Scale.reset();
    slider.detachSettingsImage(7);

    ValueWidgetInfo value;
    value.BackgroundColor.reset();
    value.detachSettingsImage(7);
    TransportControlsWidgetInfo transport;
    transport.Background->Image.reset();
    transport.detachSettingsImage(7);
}

} // namespace
