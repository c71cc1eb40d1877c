#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

class Device;
class IDeviceDelegate;

// Builds the device connection of a model's family. The family codes are
// the numbers the controller core derives from the class names of the
// device definitions; the device manager only passes them through. A
// family whose class is not part of this program creates nothing, like an
// unknown code.
class DeviceFactory
{
public:
    enum Family : int {
        QRV = 0,
        QJW = 1,
        XUQ = 2,
        DAZ = 3,
        JWJV = 4,
        ZUB = 5,
        KXC = 6,
        KNC = 7,
        VOV = 8,
        ZH = 9,
        JVT = 10,
        JHX = 11,
        ZK = 12,
        IDKS = 13,
        ZGN = 14,
        ZN = 15,
        ZKWAP = 16,
        JANTEA = 17,
    };

    // Everything a family constructor may need.
    struct Parameters
    {
        IDeviceDelegate* delegate = nullptr;
        std::uint32_t ipAddress = 0; // host byte order
        std::uint32_t deviceId = 0;
        std::string modelName;
        std::string checkModelName;
        bool registryFlag = false;    // the registry record's flag
        bool recalltFlag = false;     // the model uses text scene recall
        std::uint32_t localAddress = 0; // local address of the device's subnet, network byte order
    };

    // A new device, not yet connected; null for a family without a class.
    static std::unique_ptr<Device> createDevice(int family, const Parameters& parameters);
    // Every family createDevice builds a device class for, in code order.
    static const std::vector<Family>& families();

    // The environment variable that moves the KXC receivers' HTTP port off
    // 80, so that a simulated receiver can run without privileges.
    static constexpr const char* kKxcPortVariable = "KORVAN_KXC_PORT";

    // The port a KXC receiver is reached on: the variable's value when it is
    // a whole number from 1 to 65535, otherwise the receivers' port 80.
    static std::uint16_t kxcPort();

    // Whether a device of the family acts on a list request of the kind (one
    // a track list sends), so that an answer is to come; false only where
    // the family is known to ignore it.
    static bool actsOnListRequest(int family, int requestKind);

    // The display name of an input of a connected device found by the given
    // discovery kind (0 SDP, 1 KSDP, 2 manual IP); none when the device's
    // family does not name inputs.
    static std::optional<std::string> inputName(int discoveryKind, const Device& device, const std::string& inputId);
};

} // namespace TRLN_Communications
