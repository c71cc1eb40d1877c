/*
 * Lays out the controls of two AV receivers on one page: two zone columns for the first in the
 * upper part and a row of disc keys for the second below. build() hands addReceiverWidgets to the
 * shared page builder, and that function places everything by fixed pixel positions. Zone bindings
 * are composed from a zone name, while the disc keys come from a table.
 */
#include "tools/demofile/DemoReceiverPage.h"

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <string>

namespace {

using Place = DemoWidgets::Placement;

// Power and volume of one zone of the KXC receiver ("Main", "Zone2").
void addZone(PageInfo& page, const std::string& zone, const std::string& title, std::int32_t left)
{
    // `zone` is part of the protocol text and `title` is for people: "Zone2" yields "Zone2.Power"
    // and "@KXCZone2PowerOn:", while the widget is named "Zone 2 Power".
    const std::uint32_t id = DemoDevices::id(DemoDevices::KxcReceiver);
    // The 20 is the top of the caption that addReceiverWidgets places; move both together.
    constexpr std::int32_t top = DemoWidgets::belowCaption(20);
    page.Widgets->append(DemoWidgets::onOffButton(title + " Power", Place {left, top, 140, 70},
                                                  DemoWidgets::nextZOrder(page),
                                                  {id, zone + ".Power", 0, -1, "@KXC" + zone + "PowerOn:"}, "ON",
                                                  "STANDBY"));
    // The slider ends 250 pixels right of `left`, which sets the least distance between two zone
    // columns.
    page.Widgets->append(DemoWidgets::slider(title + " Volume", Place {left + 160, top - 10, 90, 270},
                                             DemoWidgets::nextZOrder(page),
                                             {id, zone + ".Volume", 0, -1, "@KXC" + zone + "Volume:"}, "0", "100"));
}

// One key of the disc row; the pointers refer to string literals, so nothing is owned.
struct DiscKey
{
    const char* identifier;
    const char* address;
    const char* text;
};

// The table order is the order on the page, from the left.
const DiscKey kDiscKeys[] = {
    {"Disc.Play", "@KNCBdPlay:", "Play"},         {"Disc.Pause", "@KNCBdPause:", "Pause"},
    {"Disc.Stop", "@KNCBdStop:", "Stop"},         {"Disc.Previous", "@KNCBdPrevious:", "Previous"},
    {"Disc.Next", "@KNCBdNext:", "Next"},         {"Disc.Tray", "@KNCBdTrayToggle:", "Open/Close"},
};

} // namespace

std::unique_ptr<PageInfo> DemoReceiverPage::build()
{
    return DemoWidgets::devicePage(DemoProject::ReceiverPageId, DemoProject::ReceiverPageTitle, &addReceiverWidgets);
}

// Appends to the page it is given and clears nothing, so a second call would double the widgets.
void DemoReceiverPage::addReceiverWidgets(PageInfo& page)
{
    page.Widgets->append(DemoWidgets::caption(DemoDevices::title(DemoDevices::KxcReceiver, "AV receiver"),
                                              Place {20, 20, 620, DemoWidgets::CaptionHeight},
                                              DemoWidgets::nextZOrder(page)));
    addZone(page, "Main", "Main", 20);
    // The first column spans 20 to 270 and this one 340 to 590, both under the caption, which ends
    // at 640.
    addZone(page, "Zone2", "Zone 2", 340);

    // The disc keys work a different device from the zones above, hence an id of their own.
    const std::uint32_t disc = DemoDevices::id(DemoDevices::KncReceiver);
    page.Widgets->append(DemoWidgets::caption(DemoDevices::title(DemoDevices::KncReceiver, "AV receiver, disc player"),
                                              Place {20, 440, 984, DemoWidgets::CaptionHeight},
                                              DemoWidgets::nextZOrder(page)));
    // Keys of 150 pixels every 165 put the sixth at 845 to 995, just inside the caption's end at
    // 1004. A seventh would start at 1010, beyond it.
    std::int32_t left = 20;
    for (const DiscKey& key : kDiscKeys) {
        // `text` gives both the widget's name, such as "Disc Play", and its face.
        page.Widgets->append(DemoWidgets::pressButton(std::string("Disc ") + key.text,
                                                      Place {left, DemoWidgets::belowCaption(440), 150, 70},
                                                      DemoWidgets::nextZOrder(page),
                                                      {disc, key.identifier, 0, -1, key.address}, "On", key.text));
        left += 165;
    }
}
