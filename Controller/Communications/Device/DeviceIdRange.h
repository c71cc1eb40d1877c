#pragma once

#include <cstdint>

namespace TRLN_Communications {

// The ranges of device ids: devices found by SDP carry 1..0xFFFF, devices
// found by KSDP 0x10000..0xFFFFFF, devices at a manual IP address the
// address itself (host byte order) 0x01000000..0xDFFFFFFF. 0 and
// 0xE0000000 and above name no device.
enum class DeviceIdRange { None, Sdp, Ksdp, ManualIp };

inline DeviceIdRange deviceIdRange(std::uint32_t deviceId)
{
    if (deviceId >= 1 && deviceId <= 0xFFFFu)
        return DeviceIdRange::Sdp;
    if (deviceId >= 0x10000u && deviceId <= 0xFFFFFFu)
        return DeviceIdRange::Ksdp;
    if (deviceId >= 0x01000000u && deviceId <= 0xDFFFFFFFu)
        return DeviceIdRange::ManualIp;
    return DeviceIdRange::None;
}

} // namespace TRLN_Communications
