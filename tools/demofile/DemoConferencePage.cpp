#include "tools/demofile/DemoConferencePage.h"

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoListWidgets.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <string>

namespace {

using Place = DemoWidgets::Placement;

// Four switches end at 20 + 3 * 160 + 150 = 650, clear of the volume slider at 840. A fifth would
// still fit, ending at 810, but a sixth would reach 970 and overlap it.
constexpr int kMicrophonesShown = 4;
// The 20 is the caption's top, given again where the caption is placed; change both together or
// the rows no longer follow the caption.
constexpr std::int32_t kFirstRow = DemoWidgets::belowCaption(20);
constexpr std::int32_t kRowStep = DemoWidgets::ButtonRowStep;

struct CallButton
{
    const char* identifier;
    const char* address;
    // Used twice: as the button's label and, after "SIP 1 ", as the widget's name, such as "SIP 1
    // Hang Up".
    const char* text;
};

// Actions on the call of SIP line 1; each press sends its action.
const CallButton kCallButtons[] = {
    {"Call.Offhook.Sip1", "zk:callaction \"offhook=sip1\"", "Answer"},
    {"Call.Hangup.Sip1", "zk:callaction \"hangup=sip1\"", "Hang Up"},
    {"Call.Holdorresume.Sip1", "zk:callaction \"holdorresume=sip1\"", "Hold"},
};

} // namespace

std::unique_ptr<PageInfo> DemoConferencePage::build()
{
    return DemoWidgets::devicePage(DemoProject::ConferencePageId, DemoProject::ConferencePageTitle,
                                   &addConferenceWidgets);
}

void DemoConferencePage::addConferenceWidgets(PageInfo& page)
{
    const std::uint32_t id = DemoDevices::id(DemoDevices::ZkConference);
    page.Widgets->append(DemoWidgets::caption(DemoDevices::title(DemoDevices::ZkConference, "conference unit"),
                                              Place {20, 20, 780, DemoWidgets::CaptionHeight},
                                              DemoWidgets::nextZOrder(page)));
    // The device counts microphones from 0, the captions from 1: mic 2 stands at 20 + 2 * 160 =
    // 340, is bound with index 2 and address "ZK:Mic/On 2 0", and reads "MIC 3".
    for (int mic = 0; mic < kMicrophonesShown; ++mic) {
        const std::string index = std::to_string(mic);
        const std::string number = std::to_string(mic + 1);
        page.Widgets->append(DemoWidgets::onOffButton("Mic " + number, Place {20 + mic * 160, kFirstRow, 150, 70},
                                                      DemoWidgets::nextZOrder(page),
                                                      {id, "Mic.On", mic, -1, "ZK:Mic/On " + index + " 0"},
                                                      "MIC " + number, "MIC " + number));
    }
    page.Widgets->append(DemoWidgets::onOffButton("Call Mute", Place {20, kFirstRow + kRowStep, 150, 70},
                                                  DemoWidgets::nextZOrder(page),
                                                  {id, "Call.Mute", 0, -1, "zk:setcallconfig mute"}, "MUTED",
                                                  "MUTE"));
    page.Widgets->append(DemoWidgets::onOffButton("Do Not Disturb", Place {180, kFirstRow + kRowStep, 150, 70},
                                                  DemoWidgets::nextZOrder(page),
                                                  {id, "Call.DoNotDisturb", 0, -1, "zk:setcallconfig dnd"}, "DND ON",
                                                  "DND"));
    page.Widgets->append(DemoWidgets::onOffButton("Bluetooth Pairing", Place {340, kFirstRow + kRowStep, 150, 70},
                                                  DemoWidgets::nextZOrder(page),
                                                  {id, "Bluetooth.Pairing", 0, -1, "zk:bluetoothpairing"},
                                                  "PAIRING", "PAIR"));
    page.Widgets->append(DemoWidgets::onOffButton("SIP 1 Call", Place {20, kFirstRow + 2 * kRowStep, 150, 70},
                                                  DemoWidgets::nextZOrder(page),
                                                  {id, "Call.State.Sip1", 0, -1, "zk:callaction sip1"}, "IN CALL",
                                                  "IDLE", true));
    // The first column of this row holds the call state, so the action buttons start in the second
    // and stand at 180, 340 and 500.
    std::int32_t left = 180;
    for (const CallButton& button : kCallButtons) {
        page.Widgets->append(DemoWidgets::pressButton(std::string("SIP 1 ") + button.text,
                                                      Place {left, kFirstRow + 2 * kRowStep, 150, 70},
                                                      DemoWidgets::nextZOrder(page),
                                                      {id, button.identifier, 0, -1, button.address}, "On",
                                                      button.text));
        left += 160;
    }
    // Spans from 16 above the first row to 284 below it, so buttons added to the rows beside it
    // must end before 840.
    page.Widgets->append(DemoWidgets::slider("Call Volume", Place {840, kFirstRow - 16, 90, 300},
                                             DemoWidgets::nextZOrder(page),
                                             {id, "Call.Volume", 0, -1, "zk:setcallconfig vol"}, "0", "10"));
    DemoListWidgets::addConferenceLists(page, id, kFirstRow + 3 * kRowStep);
}
