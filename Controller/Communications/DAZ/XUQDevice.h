#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <string>

namespace TRLN_Communications {

// A DAZ device with a single signal meter that never uses text scene recall:
// its opening exchange leaves out the scene-type line whatever the model's
// recall setting.
class XUQDevice : public DAZDevice
{
public:
    using DAZDevice::DAZDevice;
    // Stops the transport while the whole device still exists.
    ~XUQDevice() override;

    void startHandshake() override;
    bool checkModelType(const char* productName) const override;
    bool receiveValue(const DAZParser& parser) override;
    bool isSignalMeterAddress(const std::string& address) const override;

private:
    // One level record per value of a meter notification.
    void reportMeterValues(const DAZParser& parser);
};

} // namespace TRLN_Communications
