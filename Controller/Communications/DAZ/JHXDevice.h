#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <string>

namespace TRLN_Communications {

// A DAZ device that keeps its scenes as presets: the scene query names the
// preset bank.
class JHXDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~JHXDevice() override;

    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
};

} // namespace TRLN_Communications
