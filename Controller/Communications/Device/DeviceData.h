#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The registry record of one device the program is meant to talk to.
class DeviceData
{
public:
    DeviceData(std::string modelName, std::uint32_t deviceId, bool rcsl)
        : modelName(std::move(modelName)), deviceId(deviceId), rcsl(rcsl)
    {
    }
    virtual ~DeviceData() = default;

    std::string modelName;  // key into the model table
    std::uint32_t deviceId; // SDP, KSDP or manual-IP range
    bool rcsl;              // flag handed to the device constructor of family 1
};

} // namespace TRLN_Communications
