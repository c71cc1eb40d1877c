#include "tools/demofile/DemoMeterWidgets.h"

#include "Model/Designs/IndicatorWidgetInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "Model/WidgetInfo.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <string>

namespace {

using Binding = DemoWidgets::Binding;

// Channel n (from 1) of one of the mixer's meters.
Binding meterChannel(const std::string& identifier, const std::string& address, int channel)
{
    const std::string index = std::to_string(channel - 1);
    return {DemoProject::DeviceId, identifier, channel - 1, -1, address + " " + index};
}

std::unique_ptr<WidgetInfo> inputChannelMeter(int channel, int left, int zOrder)
{
    auto widget = DemoWidgets::make(WIDGETTYPE_METER, "Ch " + std::to_string(channel), {left, 40, 56, 420}, zOrder);
    DemoWidgets::bind(*widget, meterChannel(DemoProject::ChannelMeterId, "@SCPMTR:DZM:InCh/Level", channel));
    DemoMeterWidgets::styleMeter(*widget, 14);
    auto* design = widget->design<MeterWidgetInfo>();
    design->Scale->ValueVisible = false;
    // A few looks the meter offers.
    switch (channel) {
    case 3:
        design->ColorStyle = COLORSTYLE_A;
        design->Gradation = GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL;
        break;
    case 5:
        design->MeterType = METERTYPE_POINT;
        design->ColorStyle = COLORSTYLE_SINGLE;
        *design->On = ColorInfo(255, 200, 40);
        break;
    case 6:
        design->BarBasePoint = BARBASEPOINT_CENTER;
        design->ColorStyle = COLORSTYLE_C;
        break;
    case 7:
        design->ColorStyle = COLORSTYLE_D;
        design->RoundedCorners = true;
        break;
    default:
        break;
    }
    return widget;
}

std::unique_ptr<WidgetInfo> stereoMeter(int channel, int top, int zOrder)
{
    auto widget =
        DemoWidgets::make(WIDGETTYPE_METER, channel == 1 ? "Stereo L" : "Stereo R", {230, top, 470, 56}, zOrder);
    DemoWidgets::bind(*widget, meterChannel("StLR.Meter", "@SCPMTR:DZM:StLR/Level", channel));
    DemoMeterWidgets::styleMeter(*widget, 18);
    auto* design = widget->design<MeterWidgetInfo>();
    design->Direction = DIRECTION_POSITIVENINETYDEGREES;
    design->Scale->Position = channel == 1 ? SCALEPOSITION_LEFT : SCALEPOSITION_RIGHT;
    widget->Label->Position = LABELPOSITION_LEFT;
    widget->Label->Margin = 8;
    return widget;
}

// A lamp whose zone 1 (ON) starts at `thresholdA`: for a list parameter the
// item, for a level the lowest value that lights it.
std::unique_ptr<WidgetInfo> lamp(const std::string& name, const Binding& parameter, int valueType,
                                 const std::string& thresholdA, const std::string& onText, const std::string& offText,
                                 int top, int zOrder)
{
    auto widget = DemoWidgets::make(WIDGETTYPE_INDICATOR, name, {800, top, 150, 70}, zOrder);
    DemoWidgets::bind(*widget, parameter);
    auto* design = widget->design<IndicatorWidgetInfo>();
    for (const int id : {0, 1}) {
        auto zone = std::make_unique<ZoneInfo>();
        zone->ZoneId = id;
        zone->ZoneRanges = {id};
        zone->ZoneWidgets = {id};
        design->Zones->setZoneInfo(std::move(zone), id);

        auto range = std::make_unique<ZoneRangeInfo>();
        range->ZoneRangeId = id;
        range->ValueType = valueType;
        range->Lower->Threshold = id == 1 ? thresholdA : std::string();
        range->SelectedItem = id == 1 ? thresholdA : std::string();
        range->QztThreshold = 100;
        design->ZoneRanges->setZoneRangeInfo(std::move(range), id);

        auto look = std::make_unique<ZoneWidgetInfo>();
        look->ZoneWidgetId = id;
        look->CornerRadius = 12;
        look->Border->Enable = true;
        look->Border->Size = 2;
        look->Border->Type = BORDERSTYLE_THICK;
        *look->Border->Color = ColorInfo(30, 30, 30);
        *look->Background->Color = id == 1 ? DemoWidgets::alarmColor() : ColorInfo(64, 64, 64);
        look->Text->OnText = id == 1 ? onText : offText;
        *look->Text->OnTextColor = ColorInfo(255, 255, 255);
        look->Label->Text = name;
        design->ZoneWidgets->setZoneWidgetInfo(std::move(look), id);
    }
    return widget;
}

} // namespace

namespace DemoMeterWidgets {

void styleMeter(WidgetInfo& meter, int barWidth)
{
    auto* design = meter.design<MeterWidgetInfo>();
    design->SlitWidth = barWidth;
    design->RoundedCorners = false;
    design->ColorStyle = COLORSTYLE_TRI;
    // Thresholds are texts of the meter table, which has no input unit, so
    // they carry none: red from -6 dB, yellow from -18 dB.
    design->ColorThreshold1 = "-6.0";
    design->ColorThreshold2 = "-18.0";
    *design->Off = ColorInfo(20, 20, 20);
    design->Scale->Position = SCALEPOSITION_RIGHT;
    design->Scale->Width = 2;
    // Ticks and values in a dark grey, readable on the light frame.
    *design->Scale->Color = ColorInfo(90, 90, 90);
    *design->Scale->ValueColor = ColorInfo(60, 60, 60);
}

void addTo(WidgetsInfo& widgets)
{
    int zOrder = 10;
    for (int channel = 2; channel <= 8; ++channel)
        widgets.append(inputChannelMeter(channel, 150 + (channel - 2) * 80, zOrder++));
    // The lower bar's scale stays inside the frame, above the page buttons;
    // the bars reach past the last channel meter, so that their status
    // badges leave its caption readable.
    widgets.append(stereoMeter(1, 506, zOrder++));
    widgets.append(stereoMeter(2, 574, zOrder++));
    const auto channelOne = [](const char* identifier, const char* address) {
        return Binding {DemoProject::DeviceId, identifier, 0, -1, address};
    };
    widgets.append(lamp("Ch 1 On", channelOne(DemoProject::ChannelOnId, DemoProject::ChannelOnAddress),
                        ZONERANGEVALUETYPE_LIST, DemoProject::ChannelOnValue, "ON", "OFF", 40, zOrder++));
    // Lit while the channel's fader stands at 0 dB or above.
    widgets.append(lamp("Ch 1 Level", channelOne(DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress),
                        ZONERANGEVALUETYPE_INPUT, DemoProject::LevelUnity, "0 dB or more", "below 0 dB", 170,
                        zOrder++));
}

} // namespace DemoMeterWidgets
