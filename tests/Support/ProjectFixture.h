/*
 * Builds project trees in memory from small free functions: button(), slider() and page() hand
 * back parts the caller owns, while the add functions move a finished part into a config or a
 * panel. threeControllers() runs them in sequence to make one fixed project. Items and their
 * display order are stored separately: addPage() and addDevice() fill both, but addController()
 * fills only the list of panels, so its caller has to set ControllerOrder.
 */
#pragma once

#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/ProjectRoot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Small projects for container tests: controllers with pages, widgets bound
// to devices, and images referenced from backgrounds and designs.
namespace ProjectFixture {

// Only the On face gets the image id; the Off face keeps what a new widget has. An id of -1, as
// threeControllers() passes for "Mute", matches none of the images it adds.
inline std::unique_ptr<WidgetInfo> button(const std::string& name, std::uint32_t deviceId, std::int32_t onImageId)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_ONOFFBUTTON);
    widget->Name = name;
    widget->Width = 120;
    widget->Height = 60;
    widget->Parameter->slot(0).DeviceId = deviceId;
    widget->Parameter->slot(0).ParameterId = "InCh/On";
    // Without a design of this type the image id and the on value are dropped silently, and the
    // widget is still returned.
    if (auto* design = widget->design<OnOffButtonWidgetInfo>()) {
        design->On->Image->ImageId = onImageId;
        design->OnValue[0] = "1";
    }
    return widget;
}

// Unlike button(), this sets no size, so the slider keeps the width and height of a new
// WidgetInfo.
inline std::unique_ptr<WidgetInfo> slider(const std::string& name, std::uint32_t deviceId)
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_SLIDER);
    widget->Name = name;
    widget->Parameter->slot(0).DeviceId = deviceId;
    widget->Parameter->slot(0).ParameterId = "InCh/Fader";
    return widget;
}

inline std::unique_ptr<PageInfo> page(std::int32_t id, const std::string& title)
{
    auto record = std::make_unique<PageInfo>();
    record->PageId = id;
    record->Title = title;
    return record;
}

inline PanelInfo& addController(ProjectConfig& config, std::int32_t id, const std::string& title)
{
    auto panel = std::make_unique<PanelInfo>();
    panel->ControllerId = id;
    panel->Title = title;
    // Taken before the move, which leaves `panel` empty. It refers to the heap object, so it stays
    // valid while further controllers are added.
    PanelInfo& added = *panel;
    config.Controllers->panels.emplace_back(std::move(panel));
    return added;
}

inline void addPage(PanelInfo& panel, std::unique_ptr<PageInfo> page)
{
    // The id has to be read first: the next line moves the page away, and `page` is null
    // afterwards.
    panel.Pages->PageOrder.push_back(page->PageId);
    panel.Pages->pages.emplace_back(std::move(page));
}

inline void addImage(ProjectConfig& config, std::int32_t id, std::vector<unsigned char> bytes)
{
    auto image = std::make_unique<ImageInfo>();
    image->ImageId = id;
    image->ImageName = "image" + std::to_string(id);
    image->setData(bytes.data(), bytes.size());
    config.Images->append(std::move(image));
}

// The friendly name carries the id in decimal: model "DZM-16" with id 0x7F000002 becomes "DZM-16
// 2130706434".
inline void addDevice(ProjectConfig& config, std::uint32_t id, const std::string& model)
{
    auto device = std::make_unique<DeviceInfo>();
    device->DevId = id;
    device->ModelName = model;
    device->FriendlyName = model + " " + std::to_string(id);
    config.Devices->append(std::move(device));
    config.Devices->DeviceOrder.push_back(id);
}

// Controllers 3 (two pages), 1 (none) and 7 (one page), in that order;
// devices 0x7F000002 and 0xC0A8000A (above 2^31); images 1 (page
// background of controller 3), 2 (a button on controller 7) and 3 (the
// project's screen lock).
inline std::unique_ptr<ProjectRoot> threeControllers()
{
    auto root = std::make_unique<ProjectRoot>();
    ProjectConfig& config = *root->Config;
    config.FileFormatVersion = 10;
    config.Application = "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK";
    config.Global->AdminCode = "1111";
    config.Global->PowerUserCode = "2222";
    config.Global->IPAddress = {"127.0.0.1", "127.0.1.1"};
    config.Global->MACAddress = {"00:00:00:00:00:00"};
    config.Global->ScreenLock->Image->ImageId = 3;
    config.Global->ScreenLock->ScreenUnlockCode = "9999";

    addDevice(config, 0x7F000002u, "DZM-16");
    // This id is 3232235530 unsigned; passed through a signed 32-bit integer it would come out as
    // -1062731766.
    addDevice(config, 0xC0A8000Au, "DZR-8");
    // The contents are a few arbitrary bytes of differing lengths (3, 2 and 1), not pictures that
    // could be decoded.
    addImage(config, 1, {1, 2, 3});
    addImage(config, 2, {4, 5});
    addImage(config, 3, {6});

    PanelInfo& first = addController(config, 3, "Stage");
    auto home = page(10, "Home");
    home->Global->Background->Image->ImageId = 1;
    home->Widgets->append(button("Mute", 0x7F000002u, -1));
    home->Widgets->append(slider("Fader", 0x7F000002u));
    addPage(first, std::move(home));
    addPage(first, page(11, "Scenes"));
    first.Pages->HomePage = 10;

    addController(config, 1, "Empty");

    PanelInfo& third = addController(config, 7, "Lobby");
    // The codes set here differ from the project's own 1111 and 9999, so the value a test reads
    // shows which level it came from.
    third.Global->InheritSetupPassword = 1;
    third.Global->AdminCode = "7777";
    third.Global->ScreenLock->ScreenUnlockCode = "4321";
    auto lobby = page(20, "Lobby");
    lobby->Widgets->append(button("Zone", 0xC0A8000Au, 2));
    addPage(third, std::move(lobby));

    // Has to name each controller added above, since addController() leaves it alone. The ids are
    // deliberately not ascending here, so sorting by id would give a different order.
    config.Controllers->ControllerOrder = {3, 1, 7};
    return root;
}

} // namespace ProjectFixture
