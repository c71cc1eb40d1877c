#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <string>

namespace TRLN_Communications {

// A DAZ device with two scene banks: the scene query asks for both, two
// lines in one send, and the device answers each.
class ZHDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~ZHDevice() override;

    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
};

} // namespace TRLN_Communications
