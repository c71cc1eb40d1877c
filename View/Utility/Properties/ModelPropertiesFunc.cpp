/*
 * Fetches the channel records of a parameter from the controller and keeps them in one map shared
 * by all callers. channelInfo has the pair cached first and then picks the axis, so a pair is
 * fetched once and answered from the map until clearCache empties it.
 */
#include "View/Utility/Properties/ModelPropertiesFunc.h"

#include "Controller/ControllerFacade.h"

std::map<std::pair<std::string, std::string>, ModelPropertiesFunc::Axes>& ModelPropertiesFunc::cache()
{
    static std::map<std::pair<std::string, std::string>, Axes> entries;
    return entries;
}

void ModelPropertiesFunc::cacheChannelInfo(ControllerFacade& controller, const std::string& model,
                                           const std::string& parameterKey)
{
    if (model.empty() || parameterKey.empty() || cache().count({model, parameterKey}))
        return;
    const auto axis = [&](bool isX) {
        return ChannelInfo{controller.getChannelCountTable(model, parameterKey, isX),
                           controller.getChannelNum(model, parameterKey, isX),
                           controller.getChannelLabel(model, parameterKey, isX)};
    };
    // X goes first and Y second; channelInfo picks by that order.
    cache()[{model, parameterKey}] = {axis(true), axis(false)};
}

ModelPropertiesFunc::ChannelInfo ModelPropertiesFunc::channelInfo(ControllerFacade& controller,
                                                                  const std::string& model,
                                                                  const std::string& parameterKey, bool isX)
{
    if (model.empty() || parameterKey.empty())
        return ChannelInfo();
    cacheChannelInfo(controller, model, parameterKey);
    // at() finds the pair: empty texts have returned already, and the call above stored it if it
    // was missing.
    const Axes& axes = cache().at({model, parameterKey});
    return isX ? axes.first : axes.second;
}

std::size_t ModelPropertiesFunc::cachedCount()
{
    return cache().size();
}

void ModelPropertiesFunc::clearCache()
{
    cache().clear();
}
