/*
 * Builds four fixed widgets for one input channel and appends them to the caller's page.
 * boundWidget makes each one: it places the widget in the shared column and ties its first
 * parameter slot to a device key and address. gainDial, entry and levelDisplay then fill in the
 * design that goes with their widget type, and addTo hands the results to the page from top to
 * bottom.
 */
#include "tools/demofile/DemoValueWidgets.h"

#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Designs/LineEditWidgetInfo.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "Model/WidgetInfo.h"
#include "tools/demofile/DemoProject.h"

#include <string>

namespace DemoValueWidgets {

namespace {

// The column right of the page's buttons, and its boxes' size.
constexpr std::int32_t columnLeft = 620;
constexpr std::int32_t boxWidth = 220;
constexpr std::int32_t boxHeight = 60;
const char* const boxFont = "Noto Sans Mono,24,-1,5,50,0,0,0,0,0";

// The name doubles as the label's text. Label is used without a check, so the type has to be one
// that comes with a label. The design is left to the caller.
std::unique_ptr<WidgetInfo> boundWidget(int type, const std::string& name, std::int32_t top, std::int32_t width,
                                        std::int32_t height, std::int32_t zOrder, const char* identifier,
                                        const char* address)
{
    auto widget = std::make_unique<WidgetInfo>(type);
    widget->Name = name;
    widget->Visible = true;
    widget->Left = columnLeft;
    widget->Top = top;
    widget->Width = width;
    widget->Height = height;
    widget->ZOrder = zOrder;
    widget->Label->Text = name;
    WidgetParamInfoPerParam& slot = widget->Parameter->slot(0);
    slot.DeviceId = DemoProject::DeviceId;
    slot.ParameterId = DemoProject::channelOneKey(identifier);
    slot.Address = address;
    return widget;
}

// Light text on a dark box with a thin border.
void giveBoxLook(ValueWidgetInfo& design)
{
    *design.BackgroundColor->Color = ColorInfo(36, 37, 41);
    *design.TextColor = ColorInfo(213, 213, 213);
    design.FontDescription = boxFont;
    design.CornerRadius = 6;
    design.Border->Enable = true;
    design.Border->Size = 2;
    *design.Border->Color = ColorInfo(30, 30, 30);
}

std::unique_ptr<WidgetInfo> gainDial()
{
    auto widget =
        boundWidget(WIDGETTYPE_DIAL, GainDialName, 40, 160, 160, 7, GainId, GainAddress);
    auto* design = widget->design<DialWidgetInfo>();
    design->StartAngle = -150;
    design->EndAngle = 150;
    design->GripSize = 14;
    *design->KnobColor = ColorInfo(36, 37, 41);
    *design->GripColor = ColorInfo(255, 255, 255);
    *design->BandOnColor = ColorInfo(53, 161, 107);
    *design->BandOffColor = ColorInfo(40, 68, 58);
    design->LowerBoundValue = "-6.0dB";
    design->UpperBoundValue = "66.0dB";
    widget->ValueLabel->Visible = true;
    *widget->ValueLabel->TextColor = ColorInfo(255, 255, 255);
    widget->ValueLabel->Position = LABELPOSITION_CENTER;
    widget->ValueLabel->FontDescription = "Noto Sans Mono,16,-1,5,50,0,0,0,0,0";
    return widget;
}

// The line edit's design derives from ValueWidgetInfo, so giveBoxLook can give the entries and the
// display one look.
std::unique_ptr<WidgetInfo> entry(const std::string& name, std::int32_t top, std::int32_t zOrder,
                                  const char* identifier, const char* address)
{
    auto widget = boundWidget(WIDGETTYPE_LINEEDIT, name, top, boxWidth, boxHeight, zOrder, identifier, address);
    giveBoxLook(*widget->design<LineEditWidgetInfo>());
    return widget;
}

std::unique_ptr<WidgetInfo> levelDisplay()
{
    // Uses the same identifier and address as the level entry, so the two must change together.
    // The entry above ends at 370 + 60 = 430, which leaves 50 pixels for its caption.
    auto widget = boundWidget(WIDGETTYPE_VALUE, LevelDisplayName, 480, boxWidth, boxHeight, 10,
                              DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress);
    giveBoxLook(*widget->design<ValueWidgetInfo>());
    return widget;
}

} // namespace

// The z-orders 7 to 10 are fixed rather than taken from DemoWidgets::nextZOrder, so other widgets
// of the page must keep off them to stay distinct. After this call nextZOrder returns at least 11.
void addTo(PageInfo& page)
{
    page.Widgets->append(gainDial());
    page.Widgets->append(entry(LevelEntryName, 260, 8, DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress));
    page.Widgets->append(entry(SourceEntryName, 370, 9, SourceId, SourceAddress));
    page.Widgets->append(levelDisplay());
}

} // namespace DemoValueWidgets
