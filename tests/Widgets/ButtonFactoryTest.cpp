// The button and slider factories' conversions between project records and
// property dictionaries, where they decide something.

#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/ButtonFactoryPageControl.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Widgets/RecordXml.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <sstream>

using namespace WidgetTest;

namespace {

// Device id 7 is the same for every slot, while the address follows the slot, "A3" for slot 3. Two
// slots given the same parameter id therefore still differ.
void assign(WidgetInfo& widget, std::size_t slot, const std::string& parameterId)
{
    widget.Parameter->slot(slot).DeviceId = 7;
    widget.Parameter->slot(slot).ParameterId = parameterId;
    widget.Parameter->slot(slot).Address = "A" + std::to_string(slot);
}

// The type name is derived from the record itself, so the two cannot disagree. The result is a
// snapshot: after editing the record, a test has to convert again.
DictionaryType toProperties(const WidgetInfo& widget)
{
    return widgetInfoToProperties(widgetTypeToString(widget.WidgetType), 0, widget);
}

// The index selects one of several values kept under one key; index 1 is the second assigned
// parameter's value, whichever slot it came from.
std::string textAt(const DictionaryType& properties, DictionaryType::Key key, unsigned index = 0)
{
    return anyCastStringOrEmpty(properties.get(key, index));
}

TEST(ButtonFactories, AStepThatIsNoWholeNumberReadsAsOneAndThePageStillBuilds)
{
    // Declared first and so destroyed last, the link is there for the whole test, including the
    // widget created below.
    RecordingControllerLink link;
    WidgetInfo widget(WIDGETTYPE_INCDECBUTTON);
    assign(widget, 0, "InCh/Fader");
    auto* design = widget.design<IncDecButtonWidgetInfo>();
    design->IncDecStep = "2.5";
    design->Repeat = true;
    DictionaryType properties = toProperties(widget);
    // Cutting off the fraction would give 2; the expected 1 shows that the whole text is rejected.
    EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_CONTROL_INCDECSTEP)), 1);
    EXPECT_TRUE(anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_REPEAT))) << "the other settings are kept";
    EXPECT_NE(createWidget(properties, true), nullptr);

    // A negative whole number is accepted, and its sign has to survive both directions.
    design->IncDecStep = "-3";
    properties = toProperties(widget);
    EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_CONTROL_INCDECSTEP)), -3);
    const auto back = propertiesToWidgetInfo(properties);
    EXPECT_EQ(back->design<IncDecButtonWidgetInfo>()->IncDecStep, "-3");

    // The same parameter id in another slot already counts as a second parameter. The step then
    // falls back from -3 to 1, although the record still holds "-3".
    assign(widget, 3, "InCh/Fader");
    properties = toProperties(widget);
    EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_CONTROL_INCDECSTEP)), 1) << "two parameters: the defaults";
    EXPECT_EQ(textAt(properties, WIDGET_CONTROL_LOWERBOUNDVALUE), "");
    EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_CONTROL_UPPERBOUNDVALUE_2)), 100);
}

TEST(ButtonFactories, OnAndOffValuesTravelWithTheirParameters)
{
    WidgetInfo widget(WIDGETTYPE_ONOFFBUTTON);
    // Slots 2 and 7 leave gaps on purpose. The properties close them up, so slot 2 arrives at
    // index 0 and slot 7 at index 1.
    assign(widget, 2, "InCh/On");
    assign(widget, 7, "InCh/On");
    auto* design = widget.design<OnOffButtonWidgetInfo>();
    design->OnValue[2] = "A";
    design->OnValue[7] = "B";
    // Only the second parameter gets an off value, so "b" at index 1 shows that values keep to
    // their own parameter.
    design->OffValue[7] = "b";
    const DictionaryType properties = toProperties(widget);
    EXPECT_EQ(textAt(properties, WIDGET_CONTROL_ONVALUE, 0), "A");
    EXPECT_EQ(textAt(properties, WIDGET_CONTROL_ONVALUE, 1), "B");
    EXPECT_EQ(textAt(properties, WIDGET_CONTROL_OFFVALUE, 1), "b");
    // The way back does not restore slots 2 and 7: the parameters stay packed in slots 0 and 1,
    // and their values move with them.
    const auto back = propertiesToWidgetInfo(properties);
    const auto* packed = back->design<OnOffButtonWidgetInfo>();
    EXPECT_EQ(packed->OnValue[0], "A");
    EXPECT_EQ(packed->OnValue[1], "B");
    EXPECT_EQ(packed->OffValue[1], "b");
    EXPECT_EQ(back->Parameter->slot(1).ParameterId, "InCh/On");
    // A second round changes nothing more.
    EXPECT_EQ(xmlOf(*propertiesToWidgetInfo(toProperties(*back))), xmlOf(*back));
}

TEST(ButtonFactories, TheIntervalTextReadsItsLeadingNumberOrTheDefault)
{
    WidgetInfo widget(WIDGETTYPE_DIRECTPLAYBUTTON);
    auto* design = widget.design<DirectPlayButtonWidgetInfo>();
    // A trailing unit and a leading blank are tolerated. Empty text gives the default 3.0, and so
    // does "x1", because a digit further on is not searched for.
    const std::vector<std::pair<std::string, double>> rows = {{"2.5s", 2.5}, {" 0.3", 0.3}, {"", 3.0}, {"x1", 3.0}};
    for (const auto& [text, seconds] : rows) {
        design->SdOneshotIntervalSec = text;
        // The cast throws unless the property holds a double, so the stored type is checked along
        // with the number.
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(toProperties(widget).get(WIDGET_CONTROL_PLAYINTERVALSEC)), seconds)
            << text;
    }
    DictionaryType properties = toProperties(widget);
    // The record still holds "x1" from the last row, so the interval is replaced here. Written
    // with two decimals, 0.004 becomes "0.00", not the default.
    properties.set(WIDGET_CONTROL_PLAYINTERVALSEC, 0, 0.004);
    EXPECT_EQ(propertiesToWidgetInfo(properties)->design<DirectPlayButtonWidgetInfo>()->SdOneshotIntervalSec, "0.00");
}

TEST(ButtonFactories, ATouchPanelTakesOverOnlyThePageJumpAction)
{
    DictionaryType given = ButtonFactoryPageControl::instance().defaultProperties(0);
    // Starting from the defaults, only the action and the page are changed. Completion replaces
    // the home action with the page jump but keeps page 4.
    given.set(WIDGET_CONTROL_PAGECONTROLACTION, 0, std::string("ID_RESSTR_LISTS_PAGECONTROLACTION_HOME"));
    given.set(WIDGET_CONTROL_PAGEID, 0, 4);
    const DictionaryType complete = ButtonFactoryPageControl::instance().completeProperties(given);
    EXPECT_EQ(textAt(complete, WIDGET_CONTROL_PAGECONTROLACTION), "ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP");
    EXPECT_EQ(anyCastIntOrZero(complete.get(WIDGET_CONTROL_PAGEID)), 4);
}

TEST(ButtonFactories, EveryButtonKindAndTheSliderSurviveRecordToPropertiesToRecord)
{
    for (const int type : {WIDGETTYPE_ONOFFBUTTON, WIDGETTYPE_DIRECTSETBUTTON, WIDGETTYPE_RECALLBUTTON,
                           WIDGETTYPE_INCDECBUTTON, WIDGETTYPE_DIRECTPLAYBUTTON, WIDGETTYPE_SLIDER}) {
        WidgetInfo widget(type);
        widget.Name = "w";
        widget.Width = 120;
        widget.Height = 60;
        assign(widget, 0, "InCh/Fader");
        // The first round may normalise the record, as packing slots does, so the comparison is
        // between the first and second results, not with the original.
        const auto once = propertiesToWidgetInfo(toProperties(widget));
        ASSERT_NE(once, nullptr) << type;
        const auto twice = propertiesToWidgetInfo(toProperties(*once));
        EXPECT_EQ(xmlOf(*twice), xmlOf(*once)) << widgetTypeToString(type);
        EXPECT_NE(createWidget(toProperties(*once), false), nullptr) << widgetTypeToString(type);
    }
}

TEST(SliderFactory, ARecordWithoutParametersGetsEmptyBoundsAndTheFullPercentages)
{
    WidgetInfo widget(WIDGETTYPE_SLIDER);
    auto* design = widget.design<SliderWidgetInfo>();
    // With no slot assigned these bounds are ignored. They stay in the record, so "5" appears once
    // a parameter is assigned below.
    design->LowerBoundValue = "-30";
    design->UpperBoundValue = "5";
    DictionaryType properties = toProperties(widget);
    EXPECT_EQ(textAt(properties, WIDGET_CONTROL_LOWERBOUNDVALUE), "");
    EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_CONTROL_UPPERBOUNDVALUE_2)), 100);
    EXPECT_TRUE(anyCastBoolOrFalse(properties.get(WIDGET_SCALE_IMAGEVISIBLE)));
    assign(widget, 0, "InCh/Fader");
    properties = toProperties(widget);
    EXPECT_EQ(textAt(properties, WIDGET_CONTROL_UPPERBOUNDVALUE), "5");
    EXPECT_TRUE(propertiesToWidgetInfo(properties)->design<SliderWidgetInfo>()->KnobImage->Enable);
}

} // namespace
