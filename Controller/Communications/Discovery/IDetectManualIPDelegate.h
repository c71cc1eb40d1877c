#pragma once

namespace TRLN_Communications {

// The receiver of the manual-IP detector's ticks (the device manager): each
// tick asks it to open a connection to every registered manual-IP device
// that lies in a local subnet and is not connected yet.
class IDetectManualIPDelegate
{
public:
    virtual ~IDetectManualIPDelegate() = default;
    // Called on the detector's send thread.
    virtual void startDetectManualIP() = 0;
};

} // namespace TRLN_Communications
