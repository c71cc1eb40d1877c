#pragma once

#include "tools/devsim/DeviceResponder.h"

#include <memory>

namespace devsim {

class DazEventDialect;
class DeviceState;

// The event dialect of the simulated DAZ device the settings ask for: a
// conference telephone, a card player, or none for a plain DAZ device.
class DazDialects {
public:
    static std::unique_ptr<DazEventDialect> make(const DeviceResponder::Settings& settings, DeviceState& state);
};

} // namespace devsim
