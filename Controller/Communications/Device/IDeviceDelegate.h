#pragma once

namespace TRLN_Communications {

class ReceiveData;

// The receiver of a device's events (the device manager). Called on the
// device's own threads; the record is valid only during the call.
class IDeviceDelegate
{
public:
    virtual ~IDeviceDelegate() = default;
    virtual void messageReceived(ReceiveData* data) = 0;
};

} // namespace TRLN_Communications
