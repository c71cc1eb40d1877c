#pragma once

#include "Model/Converters/IParameterAddressPolicy.h"

// The address policy of the running program: a device's model comes from the
// open project through the device link, and the devices of the models
// whose widgets keep the address they were given ("QJW7-D", "ZGN7") keep
// their parameter addresses in the project.
class ControllerParameterAddressPolicy : public IParameterAddressPolicy
{
public:
    std::string deviceModelName(std::uint32_t deviceId) const override;
    bool isSystemWidgetType(const std::string& modelName) const override;
};
