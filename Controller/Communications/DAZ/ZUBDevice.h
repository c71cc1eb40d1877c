#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <string>

namespace TRLN_Communications {

// A DAZ device that is also ready for use while it refreshes or resumes: its
// run modes "normal/refresh" and "normal/resume" count as "normal" during
// the opening exchange.
class ZUBDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~ZUBDevice() override;

    void checkDeviceStatus(const DAZParser& parser) override;
    bool checkModelType(const char* productName) const override;

private:
    static bool isRunningMode(const char* runMode);
};

} // namespace TRLN_Communications
