#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The receiver of the devices that KSDP discovery finds (the device manager).
class IKsdpDelegate
{
public:
    virtual ~IKsdpDelegate() = default;

    // A device answered the "_kpa-daz" request. deviceId lies in
    // 0x10000..0xFFFFFF, ipAddress is the address it answered from in network
    // byte order, modelName the model it reported. Called on the KSDP
    // client's receive thread.
    virtual void addDeviceForKSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) = 0;
};

} // namespace TRLN_Communications
