// Shows that a ThreadSanitizer build, with scripts/tsan.supp, reports a lock
// order inverted against the one a device's destructor takes. A device
// always takes its state lock before its communication lock (terminate(),
// which every concrete device's destructor calls). Here a second thread
// takes the two locks of a KXC device the other way round, and is joined;
// the main thread then ends the device, whose destructor terminates it and
// so closes the cycle. The report must name KXCDevice::~KXCDevice: a
// suppression that drops reports through a device's destructor hides it.
//
//   heap    the device is made with new and deleted;
//   stack   the device lives on the main thread's stack and ends with its
//           scope.
//
// Usage: device_lock_order_probe heap|stack. Prints "device ended" at the
// end. No transport is made: nothing is sent or received.
#include "Controller/Communications/KXC/KXCDevice.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using TRLN_Communications::KXCDevice;

// A KXC device whose two locks the probe may take.
class LockedKxcDevice : public KXCDevice
{
public:
    LockedKxcDevice() : KXCDevice(nullptr, 0x7F000001u, 1, "RX-A", "RX-A") {}

    // Takes the communication lock, then the state lock, on a thread of its
    // own, which has ended when this returns.
    void takeTheLocksInReverse()
    {
        std::thread reverse([this] {
            std::lock_guard<std::recursive_mutex> communication(commLock);
            std::lock_guard<std::recursive_mutex> state(stateLock);
        });
        reverse.join();
    }
};

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "heap") == 0) {
        auto device = std::make_unique<LockedKxcDevice>();
        device->takeTheLocksInReverse();
        device.reset();
    } else if (std::strcmp(mode, "stack") == 0) {
        LockedKxcDevice device;
        device.takeTheLocksInReverse();
    } else {
        std::fprintf(stderr, "usage: device_lock_order_probe heap|stack\n");
        return 2;
    }
    std::fprintf(stderr, "device ended\n");
    return 0;
}
