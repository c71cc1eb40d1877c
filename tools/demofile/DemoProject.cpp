#include "tools/demofile/DemoProject.h"

#include "Model/Container/ProjectFileWriter.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <string>
#include <utility>

namespace {

struct Placement
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// The page-control buttons sit in the same place on every page.
constexpr Placement pageButtonPlace = {40, 660, 200, 70};

std::unique_ptr<WidgetInfo> makeWidget(int type, const std::string& name, const Placement& place,
                                       std::int32_t zOrder)
{
    auto widget = std::make_unique<WidgetInfo>(type);
    widget->Name = name;
    widget->Visible = true;
    widget->Left = place.left;
    widget->Top = place.top;
    widget->Width = place.width;
    widget->Height = place.height;
    widget->ZOrder = zOrder;
    if (widget->Label)
        widget->Label->Text = name;
    return widget;
}

void bind(WidgetInfo& widget, const char* identifier, const char* address)
{
    WidgetParamInfoPerParam& slot = widget.Parameter->slot(0);
    slot.DeviceId = DemoProject::DeviceId;
    slot.ParameterId = DemoProject::channelOneKey(identifier);
    slot.Address = address;
}

std::unique_ptr<WidgetInfo> channelOnButton()
{
    auto widget = makeWidget(WIDGETTYPE_ONOFFBUTTON, "Ch 1 On", {40, 40, 160, 80}, 0);
    bind(*widget, DemoProject::ChannelOnId, DemoProject::ChannelOnAddress);
    auto* design = widget->design<OnOffButtonWidgetInfo>();
    design->ReadOnly = false;
    design->OnValue[0] = "1";
    design->OffValue[0] = "0";
    design->Text->OnText = "ON";
    design->Text->OffText = "OFF";
    return widget;
}

std::unique_ptr<WidgetInfo> channelLevelSlider()
{
    auto widget = makeWidget(WIDGETTYPE_SLIDER, "Ch 1 Level", {260, 40, 100, 560}, 1);
    bind(*widget, DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress);
    return widget;
}

std::unique_ptr<WidgetInfo> channelMeter()
{
    auto widget = makeWidget(WIDGETTYPE_METER, "Ch 1 Meter", {40, 40, 60, 560}, 0);
    bind(*widget, DemoProject::ChannelMeterId, DemoProject::ChannelMeterAddress);
    return widget;
}

// A button that jumps to the page `targetId`, captioned with its title.
std::unique_ptr<WidgetInfo> pageJumpButton(std::int32_t targetId, const std::string& targetTitle,
                                           std::int32_t zOrder)
{
    auto widget = makeWidget(WIDGETTYPE_PAGECONTROLBUTTON, "Go to " + targetTitle, pageButtonPlace, zOrder);
    auto* design = widget->design<PageControlButtonWidgetInfo>();
    design->PageControlAction = 0; // page jump
    design->PageId = targetId;
    design->Text->OnText = targetTitle;
    design->Text->OffText = targetTitle;
    return widget;
}

std::unique_ptr<PageInfo> makePage(std::int32_t id, const std::string& title)
{
    auto page = std::make_unique<PageInfo>();
    page->PageId = id;
    page->Title = title;
    return page;
}

std::unique_ptr<PageInfo> mixerPage()
{
    auto page = makePage(DemoProject::MixerPageId, DemoProject::MixerPageTitle);
    page->Widgets->append(channelOnButton());
    page->Widgets->append(channelLevelSlider());
    page->Widgets->append(pageJumpButton(DemoProject::MetersPageId, DemoProject::MetersPageTitle, 2));
    return page;
}

std::unique_ptr<PageInfo> metersPage()
{
    auto page = makePage(DemoProject::MetersPageId, DemoProject::MetersPageTitle);
    page->Widgets->append(channelMeter());
    page->Widgets->append(pageJumpButton(DemoProject::MixerPageId, DemoProject::MixerPageTitle, 1));
    return page;
}

void addPage(PagesInfo& pages, std::unique_ptr<PageInfo> page)
{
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
    panel->Pages->HomePage = DemoProject::MixerPageId;
    return panel;
}

void addMixer(DevicesInfo& devices)
{
    auto device = std::make_unique<DeviceInfo>();
    device->DevId = DemoProject::DeviceId;
    device->ModelName = DemoProject::DeviceModel;
    device->FriendlyName = DemoProject::DeviceModel;
    devices.append(std::move(device));
    devices.DeviceOrder.push_back(DemoProject::DeviceId);
}

void setAccessCodes(ProjectGlobal& global)
{
    global.AdminCode = DemoProject::AdministratorCode;
    global.PowerUserCode = DemoProject::PowerUserCode;
    global.ScreenLock->Enable = true;
    global.ScreenLock->ScreenLockTime = DemoProject::LockSeconds;
    global.ScreenLock->ScreenUnlockCode = DemoProject::ScreenUnlockCode;
}

} // namespace

std::string DemoProject::channelOneKey(const std::string& identifier)
{
    return "internal,\"" + identifier + "\",0,-1";
}

std::unique_ptr<ProjectConfig> DemoProject::build()
{
    auto config = std::make_unique<ProjectConfig>();
    config->FileFormatVersion = FileFormatVersion;
    config->Application = Application;
    config->Global->IPAddress = {NetworkAddress};
    config->Global->MACAddress = {NetworkMacAddress};
    setAccessCodes(*config->Global);
    addMixer(*config->Devices);
    config->Controllers->panels.emplace_back(demoController());
    config->Controllers->ControllerOrder = {ControllerId};
    return config;
}

bool DemoProject::writeControllerFile(const std::filesystem::path& path, int& code)
{
    const auto config = build();
    return ProjectFile::writeControllerFile(path, *config, ControllerId, FileFormatVersion, false, code);
}
