#pragma once

#include <string>

namespace Network {

// One IPv4 address of one network adapter of this PC. An adapter with
// several addresses gives one entry per address.
struct AdapterEntry
{
    std::string ipAddress;   // dotted decimal
    std::string subnetMask;  // dotted decimal
    std::string macAddress;  // "%02x:%02x:%02x:%02x:%02x:%02x", lower case
    std::string description; // the interface name
    bool operational = false; // the interface is running

    bool operator==(const AdapterEntry& other) const
    {
        return ipAddress == other.ipAddress && subnetMask == other.subnetMask && macAddress == other.macAddress
               && description == other.description && operational == other.operational;
    }
};

} // namespace Network
