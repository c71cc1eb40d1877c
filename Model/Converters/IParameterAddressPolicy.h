#pragma once

#include <cstdint>
#include <string>

// Decides whether a device's parameters are addressed by address text, which
// only some device models do. The open project knows each device's model and
// the controller knows which models address their parameters; the
// application installs an implementation in ConverterServices at start.
class IParameterAddressPolicy
{
public:
    virtual ~IParameterAddressPolicy() = default;

    // The model name of the project device, or the empty text when unknown.
    virtual std::string deviceModelName(std::uint32_t deviceId) const = 0;

    // True when devices of the model address their parameters by address.
    virtual bool isSystemWidgetType(const std::string& modelName) const = 0;
};
