#pragma once

#include <cstdint>
#include <string>

// Devices found and lost. Called on the controller's worker thread, and for
// the losses reported when communication ends on the thread that ends it;
// an implementer only queues work to the GUI thread (it may also ask the
// controller to remove a lost device). Once removeDiscoveryObserver has
// returned, the observer is not called again.
class IDiscoveryObserver
{
public:
    virtual void deviceFound(std::uint32_t /*deviceId*/, std::string /*name*/) {}
    virtual void deviceLost(std::uint32_t /*deviceId*/, std::string /*name*/) {}
    virtual ~IDiscoveryObserver() = default;
};
