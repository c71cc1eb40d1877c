#pragma once

#include "tools/devsim/DeviceState.h"

#include <string>

namespace devsim {

// The battery levels (percent) of the microphones of a wireless access
// point, which the access point answers to "gett ZK:Mic_Battery/Id/Level
// <slot> 0". A fresh access point starts with a mix of levels, a few of
// them low, so that a panel shows both kinds of battery state; any other
// product starts without battery levels.
class AccessPointBatteries {
public:
    static constexpr const char* kAddress = "ZK:Mic_Battery/Id/Level";

    // The number of slots the product `productName` polls: 16 for the
    // access point for 8 microphones, 32 for the one for 16, else 0.
    static int slotsOf(const std::string& productName);

    // The level a fresh access point reports for `slot` (0 to 100).
    static int initialLevel(int slot);

    // Stores the initial level of every slot of `productName` in `state`.
    static void fill(const std::string& productName, DeviceState& state);
};

} // namespace devsim
