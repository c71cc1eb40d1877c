#pragma once

namespace TRLN_Communications {

class ReceiveData;

// The receiver of every device event that passes the device manager (the
// controller core). Called synchronously on the reporting device's thread;
// the record is valid only during the call and is deleted by the device
// afterwards. An implementation copies what it keeps, returns quickly and
// never calls DeviceManager::deviceDisconnected, removeAllDevInfo or
// terminate from within the call.
class IDeviceManagerDelegate
{
public:
    virtual ~IDeviceManagerDelegate() = default;
    virtual void onDeviceManagerEvent(ReceiveData* data) = 0;
};

} // namespace TRLN_Communications
