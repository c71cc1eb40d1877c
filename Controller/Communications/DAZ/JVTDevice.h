#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <string>

namespace TRLN_Communications {

// A DAZ device whose scene query names its own scene bank.
class JVTDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~JVTDevice() override;

    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
};

} // namespace TRLN_Communications
