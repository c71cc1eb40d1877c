#pragma once

#include "Model/Converters/IParameterAddressPolicy.h"

// The address policy in place until the application installs one backed by
// the open project and the controller. It knows the two fixed system models
// that address their parameters ("QJW7-D" and "ZGN7") but not the model of
// any device, so it names no model and every address is dropped.
class DefaultParameterAddressPolicy : public IParameterAddressPolicy
{
public:
    // Always the empty text: without a project no device model is known.
    std::string deviceModelName(std::uint32_t deviceId) const override;
    // True for "QJW7-D" and "ZGN7" only.
    bool isSystemWidgetType(const std::string& modelName) const override;
};
