#pragma once

// A controller file of many DAZ mixers on loopback addresses, written with
// the model's own writer as the demo file is: the demo's mixer page, alone,
// with one on/off button per mixer (a controller file holds the devices its
// widgets are bound to), the mixers at 127.0.<1 + i / 250>.<1 + i % 250>.

#include "Model/Container/ProjectFileWriter.h"
#include "Model/DeviceInfo.h"
#include "Model/ProjectConfig.h"
#include "tests/Support/MixerPageAlone.h"
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ManyMixersFile {

inline std::uint32_t address(int index)
{
    return (127u << 24) | (std::uint32_t(1 + index / 250) << 8) | std::uint32_t(1 + index % 250);
}

inline std::string addressText(int index)
{
    const std::uint32_t value = address(index);
    return "127.0." + std::to_string((value >> 8) & 0xFF) + "." + std::to_string(value & 0xFF);
}

inline std::unique_ptr<ProjectConfig> build(int count)
{
    auto config = MixerPageAlone::build();
    for (int device = 0; device < DemoDevices::Count; ++device)
        config->Devices->removeDeviceInfo(DemoDevices::id(static_cast<DemoDevices::Device>(device)));
    PageInfo& page = MixerPageAlone::page(*config);
    for (int index = 0; index < count; ++index) {
        const std::uint32_t id = address(index);
        auto device = std::make_unique<DeviceInfo>();
        device->DevId = id;
        device->ModelName = DemoProject::DeviceModel;
        device->FriendlyName = DemoProject::DeviceModel;
        config->Devices->DeviceOrder.push_back(id);
        config->Devices->append(std::move(device));
        const DemoWidgets::Placement place{10 + (index % 40) * 30, 10 + (index / 40) * 30, 26, 26};
        page.Widgets->append(DemoWidgets::onOffButton(
            "Mixer " + std::to_string(index + 1), place, index,
            {id, DemoProject::ChannelOnId, 0, -1, DemoProject::ChannelOnAddress}, DemoProject::ChannelOnValue,
            DemoProject::ChannelOffValue, true));
    }
    return config;
}

inline bool write(const std::string& path, int count)
{
    int code = 0;
    return ProjectFile::writeControllerFile(path, *build(count), DemoProject::ControllerId,
                                            DemoProject::FileFormatVersion, false, code);
}

} // namespace ManyMixersFile
