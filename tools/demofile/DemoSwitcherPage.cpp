#include "tools/demofile/DemoSwitcherPage.h"

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <string>

namespace {

using Place = DemoWidgets::Placement;

constexpr int kInputsShown = 4;
constexpr std::int32_t kButtonHeight = 44;
// Each row leaves the room above the next row for that row's badges, which
// stand above the buttons' top-right corners: a badge never lies over the
// neighbouring button of the row above. Both switchers' rows still end above
// the page buttons, inside the frame of the page.
constexpr std::int32_t kRowStep = kButtonHeight + DemoWidgets::BadgeRoom;

// One switcher from `top`: a caption, then a row per output with a button
// per input (lit while the output shows that input) and the output's
// freeze. A crosspoint's address is "@SSW,<input>,<output>". Returns the
// bottom of its last row.
std::int32_t addSwitcher(PageInfo& page, DemoDevices::Device device, int outputs, std::int32_t top)
{
    const std::uint32_t id = DemoDevices::id(device);
    const std::string model = DemoDevices::model(device);
    page.Widgets->append(DemoWidgets::caption(DemoDevices::title(device, "video switcher"),
                                              Place {20, top, 780, DemoWidgets::CaptionHeight},
                                              DemoWidgets::nextZOrder(page)));
    top = DemoWidgets::belowCaption(top);
    for (int output = 1; output <= outputs; ++output) {
        const std::string out = std::to_string(output);
        page.Widgets->append(DemoWidgets::caption("Out " + out, Place {20, top, 100, kButtonHeight},
                                                  DemoWidgets::nextZOrder(page)));
        for (int input = 1; input <= kInputsShown; ++input) {
            const std::string in = std::to_string(input);
            auto crosspoint = DemoWidgets::onOffButton(
                model + " In " + in + " Out " + out, Place {140 + (input - 1) * 120, top, 110, kButtonHeight},
                DemoWidgets::nextZOrder(page), {id, "Crosspoint", input, output, "@SSW," + in + "," + out},
                "In " + in, "In " + in);
            crosspoint->Label->Visible = false; // the row and the button's text say it all
            page.Widgets->append(std::move(crosspoint));
        }
        auto freeze = DemoWidgets::onOffButton(model + " Freeze " + out, Place {640, top, 160, kButtonHeight},
                                               DemoWidgets::nextZOrder(page),
                                               {id, "Out.Freeze", output, -1, "@SFZ," + out}, "FROZEN", "FREEZE");
        freeze->Label->Visible = false;
        page.Widgets->append(std::move(freeze));
        top += kRowStep;
    }
    return top - DemoWidgets::BadgeRoom;
}

} // namespace

std::unique_ptr<PageInfo> DemoSwitcherPage::build()
{
    return DemoWidgets::devicePage(DemoProject::SwitcherPageId, DemoProject::SwitcherPageTitle, &addSwitcherWidgets);
}

void DemoSwitcherPage::addSwitcherWidgets(PageInfo& page)
{
    const std::int32_t bottom = addSwitcher(page, DemoDevices::VovSwitcher, 4, 20);
    addSwitcher(page, DemoDevices::IdksSwitcher, 2, bottom + 12);
}
