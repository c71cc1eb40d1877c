/*
 * Builds, checks and compares identifier keys; the fields are stored as given, and validity is
 * tested only when isWellFormed is called.
 */
#include "DeviceSpec/InternalParamKey.h"

#include <tuple>
#include <utility>

namespace Device {

InternalParamKey::InternalParamKey(std::string identifier, std::int32_t adrX, std::int32_t adrY,
                                   std::string channelText)
    : identifier(std::move(identifier))
    , adrX(adrX)
    , adrY(adrY)
    , channelText(std::move(channelText))
{
}

bool InternalParamKey::isWellFormed() const
{
    // A y address alone is enough: x -1 with y 0 passes.
    return !identifier.empty() && (!channelText.empty() || adrX >= 0 || adrY >= 0);
}

bool InternalParamKey::operator==(const InternalParamKey& other) const
{
    // A field added to the class must be added to both ties, or keys differing in it compare
    // equal.
    return std::tie(identifier, adrX, adrY, channelText) ==
           std::tie(other.identifier, other.adrX, other.adrY, other.channelText);
}

bool InternalParamKey::operator!=(const InternalParamKey& other) const
{
    return !(*this == other);
}

} // namespace Device
