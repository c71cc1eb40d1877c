#pragma once

#include "View/Utility/Link/InstalledLink.h"

#include <cstdint>
#include <string>

// What the view reads of the open project's devices: a device's model and
// the texts of its identifier. All calls come from the GUI thread.
class DeviceLink : public InstalledLink<DeviceLink>
{
public:
    virtual ~DeviceLink() = default;

    // The model name of the device; empty for an unknown device.
    virtual std::string deviceModelText(std::uint32_t deviceId) const = 0;
    // classifyUnitId answers 1 for an IP-address id.
    virtual int classifyUnitId(std::uint32_t deviceId) const = 0;
    virtual std::string unitIdText(std::uint32_t deviceId) const = 0;
    virtual unsigned unitIdLow16(std::uint32_t deviceId) const = 0;
};
