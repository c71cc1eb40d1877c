#pragma once

#include "Model/DeviceInfo.h"
#include "Model/Owned.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// The devices of the project, and their order by id. The two lists are kept
// independently: nothing requires them to name the same devices.
class DevicesInfo : public SchemaRecord<DevicesInfo>
{
public:
    std::vector<std::uint32_t> DeviceOrder;
    std::vector<Owned<DeviceInfo>> devices; // in the order they were appended

    // Adds a device record after those held; null is ignored. DeviceOrder is
    // left as it is.
    void append(std::unique_ptr<DeviceInfo> device);
    // The first device with the id, or null; the list keeps ownership.
    DeviceInfo* findDeviceInfo(std::uint32_t devId) const;
    // Removes the first device with the id and, independently, the first
    // DeviceOrder entry equal to it. An absent id changes nothing.
    void removeDeviceInfo(std::uint32_t devId);
    std::vector<std::uint32_t> getDeviceOrder() const { return DeviceOrder; }

    // Adds a "Devices" element to `parent` and writes the list into it.
    void writeSection(Tree& parent) const;

    static const XmlSchema<DevicesInfo>& schema();
};
