#include "tools/demofile/DemoPlayerPage.h"

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoListWidgets.h"
#include "tools/demofile/DemoPlayerWidgets.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <string>

namespace {

using Place = DemoWidgets::Placement;

struct Player
{
    DemoDevices::Device device;
    const char* kind;
    const char* stem; // the address stem of its zone parameters
};

const Player kPlayers[] = {
    {DemoDevices::QrvPlayer, "matrix card player", "QRV"},
    {DemoDevices::QjwPlayer, "card player", "QRV"},
    {DemoDevices::ZgnPlayer, "engine card player", "ZGN"},
};

// One column of the page per player: its caption, zone 1 on/off, a
// direct-play button and its track list, with the zone 1 level beside them.
// The buttons are lower than elsewhere so that three rows, each with the
// room for the badges of the row below, end above the players' panels.
void addPlayer(PageInfo& page, const Player& player, std::int32_t left)
{
    const std::uint32_t id = DemoDevices::id(player.device);
    const std::string model = DemoDevices::model(player.device);
    const std::string stem = player.stem;
    constexpr std::int32_t top = DemoWidgets::belowCaption(20);
    constexpr std::int32_t height = 44;
    constexpr std::int32_t step = DemoWidgets::buttonRowStep(height);
    // The caption is as wide as the column's panels.
    page.Widgets->append(DemoWidgets::caption(DemoDevices::title(player.device, player.kind),
                                              Place {left, 20, 290, DemoWidgets::CaptionHeight},
                                              DemoWidgets::nextZOrder(page)));
    page.Widgets->append(DemoWidgets::onOffButton(model + " Zone 1", Place {left, top, 150, height},
                                                  DemoWidgets::nextZOrder(page),
                                                  {id, "Zone.On", 0, -1, stem + ":Zone/On 0 0"}, "ON", "OFF"));
    page.Widgets->append(DemoWidgets::slider(model + " Level", Place {left + 170, top - 6, 90, 250},
                                             DemoWidgets::nextZOrder(page),
                                             {id, "Zone.Level", 0, -1, stem + ":Zone/Level 0 0"}, "-inf", "10.0"));
    auto play = DemoWidgets::make(WIDGETTYPE_DIRECTPLAYBUTTON, model + " Play", Place {left, top + step, 150, height},
                                  DemoWidgets::nextZOrder(page));
    DemoWidgets::bind(*play, {id, "SD.DirectPlay", 0, -1, "@SCPQRVSDOneshotPlay:"});
    auto* design = play->design<DirectPlayButtonWidgetInfo>();
    design->SdOneshotTargetName = "Demo/demo.mp3";
    design->Text->OnText = "Play demo.mp3";
    design->Text->OffText = "Play demo.mp3";
    page.Widgets->append(std::move(play));
    page.Widgets->append(
        DemoListWidgets::trackList(model, id, Place {left, top + 2 * step, 150, height}, DemoWidgets::nextZOrder(page)));
}

} // namespace

std::unique_ptr<PageInfo> DemoPlayerPage::build()
{
    return DemoWidgets::devicePage(DemoProject::PlayerPageId, DemoProject::PlayerPageTitle, &addPlayerWidgets);
}

void DemoPlayerPage::addPlayerWidgets(PageInfo& page)
{
    std::int32_t left = 20;
    for (const Player& player : kPlayers) {
        addPlayer(page, player, left);
        left += 335;
    }
    DemoPlayerWidgets::add(page);
}
