#pragma once

#include <cstdint>
#include <string>

// Where the controller hands the requests of its value-sending and device
// commands: by default the device manager, which routes a request to the
// device of the id. One request is a device id, a request kind (the number
// that tells the device family which command to build), an address text and
// a value text.
class IDeviceRequestSender
{
public:
    virtual ~IDeviceRequestSender() = default;
    virtual void sendRequest(std::uint32_t deviceId, int requestKind, const std::string& address,
                             const std::string& value) = 0;
};
