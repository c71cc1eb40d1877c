/*
 * Answers from constants alone and keeps no state, so one instance can serve all callers.
 */
#include "Model/Converters/DefaultParameterAddressPolicy.h"

std::string DefaultParameterAddressPolicy::deviceModelName(std::uint32_t) const
{
    return {};
}

bool DefaultParameterAddressPolicy::isSystemWidgetType(const std::string& modelName) const
{
    return modelName == "QJW7-D" || modelName == "ZGN7";
}
