#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Device {

// The node form of a parameter key: a parameter named by its user-interface
// node and its channel numbers (1-based; -1 = none) on the x and y axes. A
// channel may be given as a text instead of an x channel number.
struct PublicParamKey
{
    std::string node;
    std::int32_t channelX = -1;
    std::int32_t channelY = -1;
    std::string channelText;

    bool operator==(const PublicParamKey& other) const
    {
        return std::tie(node, channelX, channelY, channelText) ==
               std::tie(other.node, other.channelX, other.channelY, other.channelText);
    }
    bool operator!=(const PublicParamKey& other) const { return !(*this == other); }
};

} // namespace Device
