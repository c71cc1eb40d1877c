#pragma once

#include "Controller/Communications/QRV/QRVDevice.h"

#include <string>

namespace TRLN_Communications {

// The larger matrix processor of the QRV family: its opening exchange also
// switches the device to address parameters by access id, and the device
// counts as connected only once that is confirmed. With the level flag set
// its meters are started under their level address (the meter address and
// " level").
class QJWDevice : public QRVDevice
{
public:
    // Handshake bit of the confirmed address mode.
    static constexpr std::uint8_t AddressModeSet = 0x40;

    QJWDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
              std::string checkModelName, bool levelSuffix, bool recalltFlag);
    // Stops the transport while the whole device still exists.
    ~QJWDevice() override;

    void startHandshake() override;
    void checkDeviceStatus(const DAZParser& parser) override;
    void addMeter(const std::string& meterKey) override;

private:
    const bool m_levelSuffix;
};

} // namespace TRLN_Communications
