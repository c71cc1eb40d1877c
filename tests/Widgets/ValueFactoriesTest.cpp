// The factories of the dial, the line edit and the value display: project
// records survive the trip through properties and an operated widget, and
// the defaults and completions the kinds start from.
#include "DictionaryText.h"
#include "RecordXml.h"
#include "WidgetTestSupport.h"

#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Designs/LineEditWidgetInfo.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Dial.h"
#include "View/Widgets/DialFactory.h"
#include "View/Widgets/LineEdit.h"
#include "View/Widgets/Value.h"
#include "View/Widgets/ValueFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// Builds what the three project records below have in common: the frame, the caption label and one
// bound parameter in slot 0. The type number has to match the design type the caller then asks for
// with design<T>(). The caller owns the record.
std::unique_ptr<WidgetInfo> placed(int type)
{
    auto widget = std::make_unique<WidgetInfo>(type);
    widget->Name = "Gain";
    widget->Group = "Ch 1";
    widget->Visible = true;
    widget->Left = 30;
    widget->Top = 40;
    widget->Width = 160;
    widget->Height = 120;
    widget->ZOrder = 3;
    widget->LockAspectRatio = true;
    widget->Label->Text = "Gain";
    widget->Label->FontDescription = "Noto Sans,12,-1,5,50,0,0,0,0,0";
    widget->Label->Margin = 4;
    // (The address of a model the controller does not know is left to the
    // specification, and assigned slots come back packed from slot 0.)
    WidgetParamInfoPerParam& slot = widget->Parameter->slot(0);
    slot.DeviceId = 0x0A000001;
    slot.ParameterId = "InCh/Gain";
    return widget;
}

// A dial record with its design fields set one by one. The round trip compares records as XML
// text, so a field that is written there but lost on the way shows up as a difference; the
// negative start angle also covers the sign.
std::unique_ptr<WidgetInfo> projectDial()
{
    auto widget = placed(WIDGETTYPE_DIAL);
    auto* design = widget->design<DialWidgetInfo>();
    design->DialType = 1;
    design->ReadOnly = true;
    design->Border->Type = 1;
    design->Border->Size = 3;
    design->StartAngle = -120;
    design->EndAngle = 120;
    design->Gradation = 4;
    design->KnobColor = makeOwned<ColorInfo>(1, 2, 3, 255);
    design->GripShape = 1;
    design->GripSize = 12;
    design->GripColor = makeOwned<ColorInfo>(4, 5, 6, 255);
    design->BandOnColor = makeOwned<ColorInfo>(7, 8, 9, 255);
    design->BandOffColor = makeOwned<ColorInfo>(10, 11, 12, 255);
    // These three must not be empty here: the test with several parameters expects them to be
    // cleared, and would prove nothing if they started out blank.
    design->BaseValue = "0.0dB";
    design->LowerBoundValue = "-6.0";
    design->UpperBoundValue = "18.0";
    // The value label belongs to the record, not to the design, and has another font than the
    // caption set in placed(), so mixing up the two labels would show in the comparison.
    widget->ValueLabel->FontDescription = "Noto Sans Mono,10,-1,5,50,0,0,0,0,0";
    widget->ValueLabel->Position = 4;
    return widget;
}

// Fills the part of the design that the value display and the line edit share. It takes a
// ValueWidgetInfo reference, so it serves the line edit only as long as LineEditWidgetInfo derives
// from that type.
void giveValueDesign(ValueWidgetInfo& design)
{
    design.ShapeType = 1;
    design.CornerRadius = 8;
    design.Gradation = 3;
    design.Border->Type = 2;
    design.Border->Size = 2;
    design.BackgroundColor->Color = makeOwned<ColorInfo>(20, 30, 40, 255);
    design.BackgroundColor->Image->ImageId = 5;
    design.BackgroundColor->Image->Enable = true;
    design.FontDescription = "Noto Sans Mono,20,-1,5,50,0,0,0,0,0";
    design.TextColor = makeOwned<ColorInfo>(200, 210, 220, 255);
    design.VerticalAlignment = 2;
    design.HorizontalAlignment = 2;
    design.Direction = 1;
    design.HomePosition = 3;
    design.DisplayType = 1;
}

std::unique_ptr<WidgetInfo> projectLineEdit()
{
    auto widget = placed(WIDGETTYPE_LINEEDIT);
    auto* design = widget->design<LineEditWidgetInfo>();
    giveValueDesign(*design);
    design->ReadOnly = true;
    return widget;
}

std::unique_ptr<WidgetInfo> projectValue()
{
    auto widget = placed(WIDGETTYPE_VALUE);
    giveValueDesign(*widget->design<ValueWidgetInfo>());
    return widget;
}

} // namespace

// Each record goes from record to properties, into a widget, and back from the widget's own
// properties to a record. Reading from the widget and not from the first dictionary is what brings
// the widget's handling of the properties into the check.
TEST(ValueFactories, ProjectRecordsSurvivePropertiesAndAnOperatedWidget)
{
    RecordingControllerLink link;
    struct Row
    {
        const char* type;
        std::unique_ptr<WidgetInfo> (*make)();
    };
    for (const Row& row : {Row {"ID_RESSTR_WIDGETTYPE_DIAL", projectDial},
                           Row {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", projectLineEdit},
                           Row {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", projectValue}}) {
        const auto original = row.make();
        const DictionaryType properties = widgetInfoToProperties(row.type, 0, *original);
        const auto widget = createWidget(properties, true);
        // An ASSERT leaves the whole test, so a null widget or record also skips the rows after
        // it; without it the next line would dereference null.
        ASSERT_NE(widget, nullptr) << row.type;
        const auto back = propertiesToWidgetInfo(widget->getProperties());
        ASSERT_NE(back, nullptr) << row.type;
        EXPECT_EQ(xmlOf(*back), xmlOf(*original)) << row.type;
        EXPECT_EQ(widgetTypeName(properties), row.type);
    }
}

TEST(ValueFactories, ADialWithSeveralParametersLosesItsBaseAndBounds)
{
    RecordingControllerLink link;
    auto widget = projectDial();
    // Slot 5 gets a copy of the binding in slot 0, while slots 1 to 4 stay as they were. The
    // second parameter is therefore found only if the conversion looks past the gap.
    widget->Parameter->slot(5) = widget->Parameter->slot(0);
    const DictionaryType properties = widgetInfoToProperties("ID_RESSTR_WIDGETTYPE_DIAL", 0, *widget);
    // An absent key and an empty string both read as "" here, so the test accepts either way of
    // dropping the value.
    for (const auto key : {WIDGET_CONTROL_BASEVALUE, WIDGET_CONTROL_LOWERBOUNDVALUE, WIDGET_CONTROL_UPPERBOUNDVALUE})
        EXPECT_EQ(anyCastStringOrEmpty(properties.get(key)), "") << key;
}

TEST(ValueFactories, FreshWidgetsStartFromTheirKindsDefaults)
{
    RecordingControllerLink link;
    const DictionaryType dial = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_DIAL");
    // Built directly instead of through createWidget(), because the checks need the dial's own
    // accessors.
    Dial fresh(dial, true);
    EXPECT_EQ(fresh.aspectRatio(), 1.0f);
    EXPECT_EQ(fresh.dialType(), 2);
    EXPECT_EQ(fresh.startAngle(), 120);
    // A sweep of 300 out of 360 degrees leaves a gap of 60 between the two ends of the scale.
    EXPECT_EQ(fresh.sweep(), 300);
    EXPECT_TRUE(anyCastBoolOrFalse(dial.get(WIDGET_APPEARANCE_LOCKASPECTRATIO)));
    EXPECT_EQ(anyCastStringOrEmpty(dial.get(WIDGET_VALUELABEL_POSITION)), "ID_RESSTR_LISTS_LABELPOSITION_CENTER");

    for (const char* type : {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE"}) {
        const auto widget = createWidget(DefaultWidgetProperties::defaultWidgetProperties(type), false);
        ASSERT_NE(widget, nullptr) << type;
        // The cast is not checked at run time, so it holds only while both kinds in the list
        // derive from ValueBox. No parameter is bound at this point; the text comes from the
        // defaults.
        EXPECT_EQ(static_cast<ValueBox&>(*widget).displayedText(), "100") << type;
        EXPECT_NEAR(widget->aspectRatio(), 2.0f, 0.05f) << type;
    }
}

TEST(ValueFactories, CompletionKeepsTheLineEditsKeysAndRulesTheValueDisplayForTheTouchPanel)
{
    RecordingControllerLink link;
    // One dictionary feeds both completions. It carries a caption and a second text at index 1,
    // the two things the value display drops and the line edit keeps.
    DictionaryType given;
    given.set(WIDGET_GENERAL_TYPE, 0, std::string("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE"));
    given.set(WIDGET_LABEL_TEXT, 0, std::string("Level"));
    given.set(WIDGET_TEXT_ONTEXT, 0, std::string("7"));
    given.set(WIDGET_TEXT_ONTEXT, 1, std::string("8"));
    const DictionaryType value = ValueFactory::instance().completeProperties(given);
    EXPECT_EQ(anyCastStringOrEmpty(value.get(WIDGET_LABEL_TEXT)), "") << "the touch panel has no caption";
    EXPECT_EQ(anyCastStringOrEmpty(value.get(WIDGET_TEXT_ONTEXT)), "7");
    EXPECT_EQ(value.get(WIDGET_TEXT_ONTEXT, 1).empty(), true) << "only slot 0 is kept";
    EXPECT_TRUE(value.contains(WIDGET_APPEARANCE_SHAPE)) << "the defaults fill the rest";

    const DictionaryType lineEdit = widgetFactory("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT")
                                        ->completeProperties(given);
    // Comparing the whole text means nothing may be added either: the line edit gets no defaults
    // filled in, and even the type key still names the value display.
    EXPECT_EQ(dictionaryText(lineEdit), dictionaryText(given)) << "a plain copy";
}
