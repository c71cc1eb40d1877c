/*
 * Assembles the whole demo project in memory as a ProjectConfig and can write its controller to a
 * file. Small factories each make and bind one widget, page functions append those widgets to a
 * page, and addPage frames each finished page and files it with the controller. The same device
 * ids tie the device records to the widget bindings, so moveDevice has to rewrite both to give a
 * device another address. Writing starts from a freshly built project and takes no configuration
 * from the caller.
 */
#include "tools/demofile/DemoProject.h"

#include "tools/demofile/DemoConferencePage.h"
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoPlayerPage.h"
#include "tools/demofile/DemoReceiverPage.h"
#include "tools/demofile/DemoShapes.h"
#include "tools/demofile/DemoSwitcherPage.h"
#include "tools/demofile/DemoWidgets.h"
#include "tools/demofile/DemoWirelessPage.h"

#include "Model/Container/ProjectFileWriter.h"
#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Designs/DirectSetButtonWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "tools/demofile/DemoMeterWidgets.h"
#include "tools/demofile/DemoValueWidgets.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Plain function pointers: a call through them has to spell out every argument, since default
// arguments do not carry over, and the functions they name cannot gain overloads without an
// explicit type here.
constexpr auto makeWidget = &DemoWidgets::make;
constexpr auto makePage = &DemoWidgets::makePage;

// The column of keys beside the fader, from the top: each row leaves the
// room for the offline badge of the key below it under its caption.
DemoWidgets::Placement keyPlace(std::int32_t row)
{
    // The height feeds both the row step and the key itself, so the rows stay in step when it
    // changes. Row 0 starts at 40, level with the fader's top.
    constexpr std::int32_t height = 64;
    return {400, 40 + row * DemoWidgets::buttonRowStep(height), 160, height};
}

// Binds the widget to a parameter of the mixer's input channel 1.
void bind(WidgetInfo& widget, const char* identifier, const char* address)
{
    // Fixed to x index 0 and no y index, so a widget for another index or device has to call
    // DemoWidgets::bind itself.
    DemoWidgets::bind(widget, {DemoProject::DeviceId, identifier, 0, -1, address});
}

// A two-state switch on the channel's on/off parameter.
std::unique_ptr<WidgetInfo> channelOnButton()
{
    // The z-orders on this page are given by hand, from 0. addPage later raises them all by one to
    // free 0 for the frame.
    auto widget = makeWidget(WIDGETTYPE_ONOFFBUTTON, "Ch 1 On", {40, 40, 160, 80}, 0);
    bind(*widget, DemoProject::ChannelOnId, DemoProject::ChannelOnAddress);
    auto* design = widget->design<OnOffButtonWidgetInfo>();
    design->ReadOnly = false;
    // These are the parameter's own table texts, compared and sent as values; the "ON" and "OFF"
    // below are just what the face shows.
    design->OnValue[0] = DemoProject::ChannelOnValue;
    design->OffValue[0] = DemoProject::ChannelOffValue;
    design->Text->OnText = "ON";
    design->Text->OffText = "OFF";
    return widget;
}

// The fader of channel 1, on the same parameter as the 0 dB and step keys beside it.
std::unique_ptr<WidgetInfo> channelLevelSlider()
{
    auto widget = makeWidget(WIDGETTYPE_SLIDER, "Ch 1 Level", {260, 40, 100, 560}, 1);
    bind(*widget, DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress);
    auto* design = widget->design<SliderWidgetInfo>();
    // The bounds are display texts of the level table, not numbers: the bottom one is "-inf".
    design->LowerBoundValue = DemoProject::LevelBottom;
    design->UpperBoundValue = DemoProject::LevelTop;
    design->KnobWidth = 40;
    design->SlitWidth = 12;
    // The scale speaks in the same font as every caption.
    design->Scale->ValueFont = "Noto Sans,9,-1,5,50,0,0,0,0,0";
    // The caption sits clear of the value shown under the slit.
    widget->Label->Margin = 28;
    return widget;
}

// Sets the channel's level to 0 dB; lit while the level is there.
std::unique_ptr<WidgetInfo> channelUnityButton()
{
    auto widget = makeWidget(WIDGETTYPE_DIRECTSETBUTTON, "Ch 1 0 dB", keyPlace(0), 3);
    bind(*widget, DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress);
    auto* design = widget->design<DirectSetButtonWidgetInfo>();
    design->ReadOnly = false;
    // The value is the table's text "0.0", while the face reads "0 dB" in both states, so the text
    // alone does not tell whether the key is lit.
    design->PressValue[0] = DemoProject::LevelUnity;
    design->IndicatorMode = 1; // stateful
    design->Text->OnText = "0 dB";
    design->Text->OffText = "0 dB";
    return widget;
}

// Raises the channel's level one step of its table, repeating while held.
std::unique_ptr<WidgetInfo> channelStepUpButton()
{
    auto widget = makeWidget(WIDGETTYPE_INCDECBUTTON, "Ch 1 Up", keyPlace(1), 4);
    bind(*widget, DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress);
    auto* design = widget->design<IncDecButtonWidgetInfo>();
    design->IncDecStep = "1";
    design->Repeat = true;
    // The same bounds as the fader's, so the key and the fader cover one range.
    design->LowerBoundValue = DemoProject::LevelBottom;
    design->UpperBoundValue = DemoProject::LevelTop;
    design->Text->OnText = "Up";
    return widget;
}

// Recalls scene 2 of the mixer, as a mixer's scene recall does: bound to
// the scene recall of the mixer's model file, whose scene form sends the
// widget's address, the scene bank and number.
std::unique_ptr<WidgetInfo> sceneRecallButton()
{
    auto widget = makeWidget(WIDGETTYPE_RECALLBUTTON, "Recall", keyPlace(2), 5);
    // Bound directly because the local bind() would give index 0, and the scene recall sits at
    // index 1.
    DemoWidgets::bind(*widget, {DemoProject::DeviceId, DemoProject::SceneRecallId, DemoProject::SceneRecallIndex, -1,
                                DemoProject::SceneRecallAddress});
    auto* design = widget->design<RecallButtonWidgetInfo>();
    // The scene number stands in the question, in the face text and in SceneRecallAddress. Change
    // all three together, or the user confirms one scene and recalls another.
    design->Confirmation = true;
    design->ConfirmationText = "Recall scene 2?";
    design->Text->OnText = "Scene 2";
    // Recall in its press mode shows one face.
    DemoWidgets::giveOneFace(*design);
    return widget;
}

// The mixer has no player of its own: its page's direct-play button plays
// on the matrix card player, as that player's own button on the player page
// does, so it is assigned like every other widget of the page.
std::unique_ptr<WidgetInfo> directPlayButton()
{
    const DemoDevices::Device player = DemoDevices::QrvPlayer;
    auto widget = makeWidget(WIDGETTYPE_DIRECTPLAYBUTTON, "Play on " + DemoDevices::model(player), keyPlace(3), 6);
    // Identifier, address and target file repeat those of the player page's button, so a change to
    // one belongs in both. Bound to the player's id, this button stays as it is when the mixer is
    // moved.
    DemoWidgets::bind(*widget, {DemoDevices::id(player), "SD.DirectPlay", 0, -1, "@SCPQRVSDOneshotPlay:"});
    auto* design = widget->design<DirectPlayButtonWidgetInfo>();
    design->SdOneshotTargetName = "Demo/demo.mp3";
    design->Text->OnText = "Play";
    return widget;
}

// The one meter built here; DemoMeterWidgets adds the others of the page.
std::unique_ptr<WidgetInfo> channelMeter()
{
    auto widget = makeWidget(WIDGETTYPE_METER, "Ch 1 Meter", {40, 40, 60, 560}, 0);
    bind(*widget, DemoProject::ChannelMeterId, DemoProject::ChannelMeterAddress);
    // The bar takes 16 of the record's 60 pixels and leaves the rest of the width for the scale.
    DemoMeterWidgets::styleMeter(*widget, 16);
    return widget;
}

// Collects the mixer's controls; the frame behind them is left to addPage, which needs the page
// complete.
std::unique_ptr<PageInfo> mixerPage()
{
    auto page = makePage(DemoProject::MixerPageId, DemoProject::MixerPageTitle);
    page->Widgets->append(channelOnButton());
    page->Widgets->append(channelLevelSlider());
    page->Widgets->append(channelUnityButton());
    page->Widgets->append(channelStepUpButton());
    page->Widgets->append(sceneRecallButton());
    page->Widgets->append(directPlayButton());
    DemoValueWidgets::addTo(*page);
    DemoWidgets::addPageButtons(*page);
    return page;
}

std::unique_ptr<PageInfo> metersPage()
{
    auto page = makePage(DemoProject::MetersPageId, DemoProject::MetersPageTitle);
    page->Widgets->append(channelMeter());
    DemoMeterWidgets::addTo(*page->Widgets);
    DemoWidgets::addPageButtons(*page);
    return page;
}

// Takes over a finished page, which must not be null, and files it under the controller. The order
// of the calls becomes the page order.
void addPage(PagesInfo& pages, std::unique_ptr<PageInfo> page)
{
    // The frame is measured from the widgets present now, so a widget added after this call would
    // not be enclosed.
    DemoShapes::frameControls(*page);
    // The id has to be read before the next line, because the move leaves `page` null.
    pages.PageOrder.push_back(page->PageId);
    pages.pages.emplace_back(std::move(page));
}

std::unique_ptr<PanelInfo> demoController()
{
    auto panel = std::make_unique<PanelInfo>();
    panel->ControllerId = DemoProject::ControllerId;
    panel->Title = DemoProject::ControllerTitle;
    panel->Global->FullScreenStyle = false;
    addPage(*panel->Pages, mixerPage());
    addPage(*panel->Pages, metersPage());
    addPage(*panel->Pages, DemoPlayerPage::build());
    addPage(*panel->Pages, DemoReceiverPage::build());
    addPage(*panel->Pages, DemoSwitcherPage::build());
    addPage(*panel->Pages, DemoConferencePage::build());
    addPage(*panel->Pages, DemoWirelessPage::build());
    // Must be the id of a page added above.
    panel->Pages->HomePage = DemoProject::MixerPageId;
    return panel;
}

// Adds the record and its place in the order together, so that the two lists keep naming the same
// devices. The model also serves as the friendly name.
void addDevice(DevicesInfo& devices, std::uint32_t id, const std::string& model)
{
    auto device = std::make_unique<DeviceInfo>();
    device->DevId = id;
    device->ModelName = model;
    device->FriendlyName = model;
    devices.append(std::move(device));
    devices.DeviceOrder.push_back(id);
}

void addDevices(DevicesInfo& devices)
{
    addDevice(devices, DemoProject::DeviceId, DemoProject::DeviceModel);
    // The cast relies on the enumerators running from 0 without gaps up to Count; a family outside
    // that range would get no device record.
    for (int device = 0; device < DemoDevices::Count; ++device) {
        const auto family = static_cast<DemoDevices::Device>(device);
        addDevice(devices, DemoDevices::id(family), DemoDevices::model(family));
    }
}

// Sets the two user codes and arms the screen lock, whose time is in seconds.
void setAccessCodes(ProjectGlobal& global)
{
    global.AdminCode = DemoProject::AdministratorCode;
    global.PowerUserCode = DemoProject::PowerUserCode;
    global.ScreenLock->Enable = true;
    global.ScreenLock->ScreenLockTime = DemoProject::LockSeconds;
    global.ScreenLock->ScreenUnlockCode = DemoProject::ScreenUnlockCode;
}

} // namespace

// For "InCh.On" this is internal,"InCh.On",0,-1, the form the header describes.
std::string DemoProject::channelOneKey(const std::string& identifier)
{
    return DemoWidgets::parameterKey(identifier, 0, -1);
}

// Each call returns a new, independent project that the caller owns and may alter, for instance
// with moveMixer.
std::unique_ptr<ProjectConfig> DemoProject::build()
{
    auto config = std::make_unique<ProjectConfig>();
    config->FileFormatVersion = FileFormatVersion;
    config->Application = Application;
    config->Global->IPAddress = {NetworkAddress};
    config->Global->MACAddress = {NetworkMacAddress};
    setAccessCodes(*config->Global);
    // The monitoring service is devsim's, on its own loopback address.
    config->Global->QZMonitoringServiceDestination = QZCENTREDESTINATIONTYPE_OTHERPC;
    config->Global->QZMonitoringServiceIPAddress = MonitoringAddress;
    config->Global->QZMonitoringServicePortNo = MonitoringPort;
    addDevices(*config->Devices);
    // The order list below must name the id that demoController() gives its panel; both use
    // ControllerId.
    config->Controllers->panels.emplace_back(demoController());
    config->Controllers->ControllerOrder = {ControllerId};
    return config;
}

// Looks for the id that build() assigns, so it finds the mixer just until its first move. A later
// move needs moveDevice with the current id.
void DemoProject::moveMixer(ProjectConfig& config, std::uint32_t deviceId)
{
    moveDevice(config, DeviceId, deviceId);
}

// An id that no device or widget has changes nothing. `toId` should be free: two devices sharing
// an id could not be told apart by a later move.
void DemoProject::moveDevice(ProjectConfig& config, std::uint32_t fromId, std::uint32_t toId)
{
    for (const auto& device : config.Devices->devices)
        if (device->DevId == fromId)
            device->DevId = toId;
    // Replaces in place, so the device keeps its position in the order.
    std::replace(config.Devices->DeviceOrder.begin(), config.Devices->DeviceOrder.end(), fromId, toId);
    // A widget can refer to devices in several slots, so each slot is compared on its own. The
    // loop condition tests Parameter first, which skips widgets without one before a slot is
    // touched.
    for (const auto& panel : config.Controllers->panels)
        for (const auto& page : panel->Pages->pages)
            for (const auto& widget : page->Widgets->widgets)
                for (std::size_t s = 0; widget->Parameter && s < WidgetParamInfo::SlotCount; ++s)
                    if (widget->Parameter->slot(s).DeviceId == fromId)
                        widget->Parameter->slot(s).DeviceId = toId;
}

// Writes the project as build() makes it; changes made to another ProjectConfig do not reach the
// file. `code` is handed on to the writer to fill.
bool DemoProject::writeControllerFile(const std::filesystem::path& path, int& code)
{
    const auto config = build();
    return ProjectFile::writeControllerFile(path, *config, ControllerId, FileFormatVersion, false, code);
}
