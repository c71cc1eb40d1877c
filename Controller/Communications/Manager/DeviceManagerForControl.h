#pragma once

#include "Controller/Communications/Manager/DeviceManager.h"

namespace TRLN_Communications {

// The device manager of the operating kiosk: it connects only the devices
// registered for the project, and each discovery mechanism probes only
// while a registered device of its kind is missing. Once every registered
// device of a kind is connected its probing is suspended; a lost device
// that is removed resumes it.
class DeviceManagerForControl : public DeviceManager
{
public:
    explicit DeviceManagerForControl(IDeviceManagerDelegate* delegate,
                                     DataManager& registry = DataManager::instance());
    ~DeviceManagerForControl() override;

    // Resumes only the mechanisms with a registered device not connected.
    void allResume() override;
    // Marks the device and suspends its kind's probing once every
    // registered device of that kind is connected.
    bool deviceConnectedWithDiscoveryType(int kind, std::uint32_t deviceId) override;

    // True when every registered device of that kind has a connected entry
    // (so also when none is registered); false for other kinds.
    bool areAllDevicesConnected(int kind) const;
    // True when the kind's list holds a connected entry for the record.
    bool isConnectedInList(int kind, const DeviceData* record) const;
};

} // namespace TRLN_Communications
