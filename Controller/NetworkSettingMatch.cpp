/*
 * Compares a project's network settings with this PC's adapters and derives the local addresses
 * that communication runs on. matches holds the rule of each test, and the other methods apply it
 * across the lists. No state is kept; the results depend only on the lists passed in and their
 * order.
 */
#include "Controller/NetworkSettingMatch.h"

#include "Platform/IPv4Address.h"

#include <algorithm>

using Network::AdapterEntry;
using Platform::IPv4Address;

bool NetworkSettingMatch::matches(Test test, const NetworkSetting& setting, const AdapterEntry& adapter)
{
    // The three tests share this condition, so the switch compares only the remaining fields.
    if (setting.ipAddress != adapter.ipAddress)
        return false;
    switch (test) {
    case Test::Start:
        return setting.subnetMask == adapter.subnetMask;
    case Test::Selection:
        return setting.macAddress == adapter.macAddress;
    case Test::Change:
        return setting.subnetMask == adapter.subnetMask && setting.macAddress == adapter.macAddress;
    }
    // Reached only by a value outside the enumerators, which matches nothing.
    return false;
}

std::optional<AdapterEntry> NetworkSettingMatch::findAdapter(Test test, const NetworkSetting& setting,
                                                             const std::vector<AdapterEntry>& adapters)
{
    const auto found = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const AdapterEntry& adapter) { return matches(test, setting, adapter); });
    if (found == adapters.end())
        return std::nullopt;
    return *found;
}

bool NetworkSettingMatch::anyMatch(Test test, const std::vector<NetworkSetting>& settings,
                                   const std::vector<AdapterEntry>& adapters)
{
    return std::any_of(adapters.begin(), adapters.end(), [&](const AdapterEntry& adapter) {
        return std::any_of(settings.begin(), settings.end(),
                           [&](const NetworkSetting& setting) { return matches(test, setting, adapter); });
    });
}

NetworkSettingMatch::LocalAddresses NetworkSettingMatch::localAddresses(const std::vector<NetworkSetting>& settings,
                                                                        const std::vector<AdapterEntry>& adapters)
{
    LocalAddresses local;
    for (const NetworkSetting& setting : settings) {
        // The texts must first equal those of an adapter; only then are they parsed.
        if (setting.ipAddress.empty() || setting.subnetMask.empty() || !findAdapter(Test::Start, setting, adapters))
            continue;
        const std::optional<std::uint32_t> address = IPv4Address::parse(setting.ipAddress);
        const std::optional<std::uint32_t> mask = IPv4Address::parse(setting.subnetMask);
        // Checked before either push, so both lists stay equally long and position i in each
        // belongs to the same setting. Two equal settings give two equal pairs.
        if (!address || !mask)
            continue;
        local.addresses.push_back(IPv4Address::toNetworkOrder(*address));
        local.masks.push_back(IPv4Address::toNetworkOrder(*mask));
    }
    return local;
}
