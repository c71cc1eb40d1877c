#pragma once

#include "Controller/Communications/Manager/DeviceManager.h"

#include <string>

namespace TRLN_Communications {

// The device manager of the design application: every discovered device
// whose reported name the model table knows is connected, registered or
// not.
class DeviceManagerForDesign : public DeviceManager
{
public:
    explicit DeviceManagerForDesign(IDeviceManagerDelegate* delegate,
                                    DataManager& registry = DataManager::instance());
    ~DeviceManagerForDesign() override;

    void addDeviceForSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) override;
    void addDeviceForKSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) override;

    // The model name of the first table row whose search name or model name
    // equals the reported name; empty when none does.
    std::string lookUpModelName(const std::string& reportedName) const;
};

} // namespace TRLN_Communications
