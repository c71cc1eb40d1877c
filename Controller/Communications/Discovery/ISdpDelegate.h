#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The receiver of the devices that SDP discovery finds (the device manager).
class ISdpDelegate
{
public:
    virtual ~ISdpDelegate() = default;

    // A device answered the probe. deviceId is its packed id (see
    // packModelUnitId), ipAddress the address it answered from in network
    // byte order, modelName the model it reported. Called on the SDP
    // transport's receive thread.
    virtual void addDeviceForSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) = 0;
};

} // namespace TRLN_Communications
