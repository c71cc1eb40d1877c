#include "tools/demofile/DemoWirelessPage.h"

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include "Model/Designs/OnOffButtonWidgetInfo.h"

#include <string>

namespace {

using Place = DemoWidgets::Placement;

constexpr int kSlotsShown = 8;
constexpr int kSlotsPerRow = 4;

} // namespace

std::unique_ptr<PageInfo> DemoWirelessPage::build()
{
    return DemoWidgets::devicePage(DemoProject::WirelessPageId, DemoProject::WirelessPageTitle, &addWirelessWidgets);
}

// A battery lamp is lit green while the microphone's battery is sufficient
// and shows the alarm face when it runs low, so a low battery stands out; the
// access point answers the level of every slot at each keep-alive.
void DemoWirelessPage::addWirelessWidgets(PageInfo& page)
{
    const std::uint32_t id = DemoDevices::id(DemoDevices::ZkAccessPoint);
    page.Widgets->append(DemoWidgets::caption(DemoDevices::title(DemoDevices::ZkAccessPoint, "wireless access point"),
                                              Place {20, 20, 780, DemoWidgets::CaptionHeight},
                                              DemoWidgets::nextZOrder(page)));
    for (int slot = 0; slot < kSlotsShown; ++slot) {
        const std::string number = std::to_string(slot + 1);
        const Place place {20 + (slot % kSlotsPerRow) * 170,
                           DemoWidgets::belowCaption(20) + (slot / kSlotsPerRow) * DemoWidgets::ButtonRowStep,
                           160, 70};
        auto lamp = DemoWidgets::onOffButton(
            "Mic " + number + " Battery", place, DemoWidgets::nextZOrder(page),
            {id, "Mic.Battery", slot, -1, "ZK:Mic_Battery/Id/Level " + std::to_string(slot) + " 0"},
            "MIC " + number + " OK", "MIC " + number + " LOW", true);
        *lamp->design<OnOffButtonWidgetInfo>()->Off->Color = DemoWidgets::alarmColor();
        page.Widgets->append(std::move(lamp));
    }
}
