#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class ControllerFacade;

// The channels of a parameter on its X and Y axis as the device
// specification gives them, cached by (model, parameter key) for the run.
// GUI thread only.
class ModelPropertiesFunc
{
public:
    struct ChannelInfo
    {
        std::string countText;
        std::int32_t channelNumber = -1;
        std::string label;

        bool operator==(const ChannelInfo& other) const
        {
            return countText == other.countText && channelNumber == other.channelNumber && label == other.label;
        }
    };

    virtual ~ModelPropertiesFunc() = default;

    // The record of one axis; the default record when either text is empty.
    static ChannelInfo channelInfo(ControllerFacade& controller, const std::string& model,
                                   const std::string& parameterKey, bool isX);
    // Asks the facade for both axes of a pair not cached yet.
    static void cacheChannelInfo(ControllerFacade& controller, const std::string& model,
                                 const std::string& parameterKey);
    static std::size_t cachedCount();
    static void clearCache();

private:
    using Axes = std::pair<ChannelInfo, ChannelInfo>;
    static std::map<std::pair<std::string, std::string>, Axes>& cache();
};
