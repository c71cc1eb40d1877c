#pragma once

#include "Platform/AdapterEntry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One network setting of a project: the PC adapter it communicates through.
struct NetworkSetting
{
    std::string ipAddress;
    std::string macAddress;
    std::string subnetMask;
};

// How the project's network settings are matched against this PC's
// adapters. Three tests compare different fields, all as exact texts:
//   Start      address and subnet mask: where communication starts;
//   Selection  address and MAC: whether the settings name this PC's cards,
//              and which adapter gives a setting its subnet mask;
//   Change     address, subnet mask and MAC: whether a setting survived an
//              address change of the PC.
class NetworkSettingMatch
{
public:
    enum class Test { Start, Selection, Change };

    // The local addresses and masks (network byte order) communication runs
    // on: one pair per setting that has a start match, in setting order.
    struct LocalAddresses
    {
        std::vector<std::uint32_t> addresses;
        std::vector<std::uint32_t> masks;
    };

    static bool matches(Test test, const NetworkSetting& setting, const Network::AdapterEntry& adapter);
    // The first adapter that matches the setting.
    static std::optional<Network::AdapterEntry> findAdapter(Test test, const NetworkSetting& setting,
                                                            const std::vector<Network::AdapterEntry>& adapters);
    // Whether any adapter matches any setting (adapters first, then
    // settings, in order).
    static bool anyMatch(Test test, const std::vector<NetworkSetting>& settings,
                         const std::vector<Network::AdapterEntry>& adapters);
    // Settings with an empty address or mask, and texts that are not IPv4
    // addresses, are skipped.
    static LocalAddresses localAddresses(const std::vector<NetworkSetting>& settings,
                                         const std::vector<Network::AdapterEntry>& adapters);
};
