#pragma once

#include "tools/devsim/CommandWords.h"

#include <map>
#include <string>
#include <vector>

namespace devsim {

// What the simulated device remembers across connections: parameter
// values, the current preset and the current scene of every bank.
class DeviceState {
public:
    using Values = std::vector<CommandWords::Word>;

    // `key` is "address x y" with single spaces.
    void setParameter(const std::string& key, const Values& values);

    // The stored values, or a single "0" for a parameter never set.
    Values parameter(const std::string& key) const;

    void setCurrentPreset(int number);
    int currentPreset() const;

    void setCurrentScene(const std::string& bank, const std::string& number);

    // The scene number text last recalled or stored in `bank`; "1" before that.
    std::string currentScene(const std::string& bank) const;

private:
    std::map<std::string, Values> parameters_;
    std::map<std::string, std::string> scenes_;
    int currentPreset_ = 1;
};

} // namespace devsim
