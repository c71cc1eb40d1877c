#pragma once

#include "Controller/Communications/DAZ/DAZDevice.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// A wireless access point of the conference microphones: a DAZ device that
// polls the battery level of every microphone slot with each keep-alive and
// reports whether it is sufficient, and turns the link-quality meter of the
// microphones into one on/off record per microphone.
class ZKWAPDevice : public DAZDevice
{
public:
    // The model names of the access points for 8 and for 16 microphones.
    static constexpr const char* kEightMicrophoneModel = "ZK-AP8";
    static constexpr const char* kSixteenMicrophoneModel = "ZK-AP16";
    // The battery level above which a microphone's battery is sufficient.
    static constexpr std::int32_t kSufficientBattery = 39;

    ZKWAPDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
                std::string checkModelName, bool recalltFlag);
    // Stops the transport while the whole device still exists.
    ~ZKWAPDevice() override;

    bool receiveValue(const DAZParser& parser) override;
    // One write of the battery gets of every slot, then the DAZ keep-alive.
    void sendKeepAlive() override;

    // 16 for the smaller access point, 32 for the larger, 0 for any other
    // model (no battery polling).
    static int microphoneSlotsOf(const std::string& modelName);
    int microphoneSlots() const { return m_microphoneSlots; }

private:
    bool reportBattery(const DAZParser& parser);
    void reportLinkQuality(const DAZParser& parser);

    const int m_microphoneSlots;
};

} // namespace TRLN_Communications
