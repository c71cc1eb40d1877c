#pragma once

#include <cstdint>
#include <string>

namespace Device {

// The identifier form of a parameter key: a parameter entry named by its
// device identifier and its address indexes on the x and y axes (-1 = none).
// A channel may be given as a text instead of an x address.
class InternalParamKey
{
public:
    InternalParamKey() = default;
    InternalParamKey(std::string identifier, std::int32_t adrX, std::int32_t adrY, std::string channelText);
    InternalParamKey(const InternalParamKey&) = default;
    InternalParamKey& operator=(const InternalParamKey&) = default;
    virtual ~InternalParamKey() = default;

    // The identifier is not empty, and a channel text or an address
    // (0 or more) is given.
    bool isWellFormed() const;

    bool operator==(const InternalParamKey& other) const;
    bool operator!=(const InternalParamKey& other) const;

    std::string identifier;
    std::int32_t adrX = -1;
    std::int32_t adrY = -1;
    std::string channelText;
};

} // namespace Device
