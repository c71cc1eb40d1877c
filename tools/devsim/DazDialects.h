#pragma once

#include "tools/devsim/SimulatorOptions.h"

#include <memory>

namespace devsim {

class DazEventDialect;

// The event dialect of the simulated DAZ device the options ask for; none
// for a plain DAZ device.
class DazDialects {
public:
    static std::shared_ptr<DazEventDialect> make(const SimulatorOptions& options);
};

} // namespace devsim
