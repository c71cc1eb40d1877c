#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <string>

namespace TRLN_Communications {

// A DAZ device whose text scene query names the mixer's scene library; its
// plain scene query is the base one.
class JanteaDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~JanteaDevice() override;

    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
};

} // namespace TRLN_Communications
