/*
 * Keeps parameters and scenes in maps and supplies their defaults on reading instead of storing
 * them, so a query adds no entry.
 */
#include "tools/devsim/DeviceState.h"

namespace devsim {

namespace {

const char* const kInitialValue = "0";
const char* const kInitialScene = "1";

} // namespace

void DeviceState::setParameter(const std::string& key, const Values& values)
{
    parameters_[key] = values;
}

// Uses find() because operator[] would insert an empty list, and the next query would then return
// that instead of the default.
DeviceState::Values DeviceState::parameter(const std::string& key) const
{
    const auto found = parameters_.find(key);
    if (found == parameters_.end())
        return Values{CommandWords::Word{kInitialValue, false}};
    return found->second;
}

void DeviceState::setCurrentPreset(int number)
{
    currentPreset_ = number;
}

int DeviceState::currentPreset() const
{
    return currentPreset_;
}

void DeviceState::setCurrentScene(const std::string& bank, const std::string& number)
{
    scenes_[bank] = number;
}

std::string DeviceState::currentScene(const std::string& bank) const
{
    const auto found = scenes_.find(bank);
    return found == scenes_.end() ? kInitialScene : found->second;
}

} // namespace devsim
