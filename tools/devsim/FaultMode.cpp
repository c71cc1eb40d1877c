/*
 * Translates between fault modes and their command-line names by scanning one shared table; an
 * unknown name returns false and leaves the caller's mode untouched.
 */
#include "tools/devsim/FaultMode.h"

namespace devsim {

bool faultModeFromName(const std::string& name, FaultMode& mode)
{
    for (const auto& entry : kFaultModeNames) {
        if (name == entry.first) {
            mode = entry.second;
            return true;
        }
    }
    return false;
}

std::string faultModeName(FaultMode mode)
{
    for (const auto& entry : kFaultModeNames) {
        if (mode == entry.second)
            return entry.first;
    }
    return "none";
}

} // namespace devsim
