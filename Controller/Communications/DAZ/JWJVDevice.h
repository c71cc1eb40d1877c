#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <string>

namespace TRLN_Communications {

// A DAZ device whose scene query names the scene bank given as the request's
// address, and whose product name may arrive padded with trailing spaces.
class JWJVDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~JWJVDevice() override;

    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
    // True when the name, without its trailing spaces, equals the check-model
    // name exactly.
    bool checkModelType(const char* productName) const override;
};

} // namespace TRLN_Communications
