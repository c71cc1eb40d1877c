/*
 * Keeps no state of its own: the model text is asked of the current device link on each call, and
 * the model check is left to ParameterAssignment.
 */
#include "View/Widgets/ControllerParameterAddressPolicy.h"

#include "View/Utility/Link/DeviceLink.h"
#include "View/Widgets/ParameterAssignment.h"

std::string ControllerParameterAddressPolicy::deviceModelName(std::uint32_t deviceId) const
{
    return DeviceLink::current().deviceModelText(deviceId);
}

bool ControllerParameterAddressPolicy::isSystemWidgetType(const std::string& modelName) const
{
    return ParameterAssignment::keepsGivenAddress(modelName);
}
