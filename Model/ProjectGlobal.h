#pragma once

#include "Model/MasterStyleInfo.h"
#include "Model/SchemaRecord.h"
#include "Model/ScreenLockInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Project-wide settings.
class ProjectGlobal : public SchemaRecord<ProjectGlobal>
{
public:
    std::string AdminCode;
    std::string PowerUserCode;
    Owned<ScreenLockInfo> ScreenLock = makeOwned<ScreenLockInfo>(30, false);
    std::int32_t QZMonitoringServiceDestination = 0; // QZCENTREDESTINATIONTYPE, this PC
    std::string QZMonitoringServiceIPAddress;
    std::int32_t QZMonitoringServicePortNo = 50081;
    Owned<MasterStyleInfo> MasterStyle = makeOwned<MasterStyleInfo>();
    // The network settings: entry i of both lists describes the i-th PC
    // network adapter the project communicates through.
    std::vector<std::string> IPAddress;
    std::vector<std::string> MACAddress;
    // The subnet mask of each setting, as the PC's adapters gave it at run
    // time; never stored. An empty entry is not known yet.
    std::vector<std::string> Subnet;
    // A single interface setting beside the lists: address and MAC of one
    // PC adapter and its subnet mask once an adapter gave it. Held in memory
    // only, never stored.
    std::string InterfaceIPAddress;
    std::string InterfaceMACAddress;
    std::string InterfaceSubnet;

    std::string getAdminCode() const { return AdminCode; }
    std::string getPowerUserCode() const { return PowerUserCode; }
    // Entry `index` of a network list; the empty text past the list's end
    // (the two lists are read independently and may differ in length).
    std::string getIPAddress(std::size_t index) const;
    std::string getMACAddress(std::size_t index) const;
    std::size_t networkSettingCount() const { return IPAddress.size(); }
    std::string getMonitoringServiceDestinationText() const;
    std::string getMonitoringServiceIPAddress() const { return QZMonitoringServiceIPAddress; }

    static const XmlSchema<ProjectGlobal>& schema();
};
