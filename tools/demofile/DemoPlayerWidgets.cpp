#include "tools/demofile/DemoPlayerWidgets.h"

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoWidgets.h"

#include "Model/ColorInfo.h"
#include "Model/Designs/PlayInfoWidgetInfo.h"
#include "Model/Designs/SystemMonitorWidgetInfo.h"
#include "Model/Designs/TransportControlsWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <string>

namespace {

using Place = DemoWidgets::Placement;

// The players' columns, as the page lays them out from the left, and the
// panels' rows below the players' controls.
constexpr std::int32_t firstColumnLeft = 20;
constexpr std::int32_t columnStep = 335;
// Narrower than a column by the room a status badge takes beside a panel's
// top-right corner, so that it covers nothing of the next column's panels.
constexpr std::int32_t panelWidth = columnStep - DemoWidgets::BadgeRoom - 1;
constexpr std::int32_t panelHeight = 62;
constexpr std::int32_t playInfoTop = 410;
constexpr std::int32_t transportTop = 494;

// The panels' dark face and light content.
const ColorInfo panelColor(36, 37, 41);
const ColorInfo contentColor(213, 213, 213);

const DemoDevices::Device kPlayers[] = {DemoDevices::QrvPlayer, DemoDevices::QjwPlayer, DemoDevices::ZgnPlayer};

void addPanels(PageInfo& page, DemoDevices::Device player, std::int32_t left)
{
    const std::uint32_t id = DemoDevices::id(player);
    const std::string model = DemoDevices::model(player);
    auto info = DemoWidgets::make(WIDGETTYPE_PLAYINFO, model + " Play Info", Place {left, playInfoTop, panelWidth, panelHeight},
                                  DemoWidgets::nextZOrder(page));
    DemoWidgets::bind(*info, {id, "SD.PlayInfo", 0, -1, "@SCPQRVSDGetPlayInfo:"});
    auto* infoDesign = info->design<PlayInfoWidgetInfo>();
    *infoDesign->Background->Color = panelColor;
    *infoDesign->TextColor = contentColor;
    *infoDesign->Border->Color = ColorInfo(100, 100, 100);
    page.Widgets->append(std::move(info));
    auto transport = DemoWidgets::make(WIDGETTYPE_TRANSPORT, model + " Transport",
                                       Place {left, transportTop, panelWidth, panelHeight}, DemoWidgets::nextZOrder(page));
    DemoWidgets::bind(*transport, {id, "SD.Transport", 0, -1, "@SCPQRVSDGetTransport:"});
    auto* transportDesign = transport->design<TransportControlsWidgetInfo>();
    *transportDesign->Background->Color = panelColor;
    *transportDesign->Buttons = contentColor;
    page.Widgets->append(std::move(transport));
}

} // namespace

void DemoPlayerWidgets::add(PageInfo& page)
{
    std::int32_t left = firstColumnLeft;
    for (const DemoDevices::Device player : kPlayers) {
        addPanels(page, player, left);
        left += columnStep;
    }
    auto monitor = DemoWidgets::make(WIDGETTYPE_SYSTEMMONITOR, "System", Place {850, 560, 150, 60},
                                     DemoWidgets::nextZOrder(page));
    auto* design = monitor->design<SystemMonitorWidgetInfo>();
    design->CornerRadius = 8;
    *design->TextColor = ColorInfo(20, 20, 20);
    page.Widgets->append(std::move(monitor));
}
