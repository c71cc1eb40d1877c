#include "tools/devsim/AccessPointBatteries.h"

#include <array>
#include <cstddef>

namespace devsim {

namespace {

// Levels in percent, repeated over the slots: most are sufficient, two in
// every eight are below the 40 a panel takes for sufficient.
constexpr std::array<int, 8> kLevels = {86, 72, 31, 95, 64, 12, 57, 100};

} // namespace

int AccessPointBatteries::slotsOf(const std::string& productName)
{
    if (productName == "ZK-AP8")
        return 16;
    if (productName == "ZK-AP16")
        return 32;
    return 0;
}

int AccessPointBatteries::initialLevel(int slot)
{
    // Every further eight slots are a little lower, so the rows differ.
    const int round = slot / static_cast<int>(kLevels.size());
    const int level = kLevels[static_cast<std::size_t>(slot) % kLevels.size()] - 7 * round;
    return level < 0 ? 0 : level;
}

void AccessPointBatteries::fill(const std::string& productName, DeviceState& state)
{
    const int slots = slotsOf(productName);
    for (int slot = 0; slot < slots; ++slot) {
        state.setParameter(std::string(kAddress) + " " + std::to_string(slot) + " 0",
                           {CommandWords::Word{std::to_string(initialLevel(slot)), false}});
    }
}

} // namespace devsim
