#pragma once

#include "tools/devsim/SimulatorOptions.h"

#include <string>
#include <vector>

namespace devsim {

// Reads the devsim command line into simulator options.
class CommandLine {
public:
    // `args` excludes the program name. False with a reason in `error`
    // for an unknown option, a missing or bad value, or no --address.
    static bool parse(const std::vector<std::string>& args, SimulatorOptions& options, std::string& error);

    static bool wantsHelp(const std::vector<std::string>& args);
    static std::string usage();
};

} // namespace devsim
