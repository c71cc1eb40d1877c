#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The devices of the demo beside the mixer: one or two of every device
// family, each at its own loopback address from 127.0.0.3 on (a device at a
// manual IP address has that address, in host byte order, as its id), with
// the device-simulator arguments that play it.
class DemoDevices
{
public:
    enum Device {
        QrvPlayer,   // QRM-4 card player, 127.0.0.3
        QjwPlayer,   // QJX-2 card player, 127.0.0.4
        ZgnPlayer,   // ZGE-1 card player, 127.0.0.5
        KxcReceiver, // KXR-5 AV receiver, 127.0.0.6, HTTP on KxcPort
        KncReceiver, // KNR-3 AV receiver, 127.0.0.7, HTTP on its port 50100
        VovSwitcher, // VVS-84 video switcher, 127.0.0.8
        IdksSwitcher, // IDS-82 video switcher, 127.0.0.9
        ZkConference, // ZKC-1 conference unit, 127.0.0.10
        ZkAccessPoint, // ZK-AP8 wireless access point, 127.0.0.11
        Count
    };

    // The KXC receivers' port 80 needs privileges; the demo's receiver and
    // the kiosk (through KORVAN_KXC_PORT) use this one instead.
    static constexpr std::uint16_t KxcPort = 50080;

    struct Entry
    {
        const char* model;
        const char* address;
        // What devsim plays beside --address and --product.
        std::vector<std::string> simulation;
    };

    static const Entry& entry(Device device);
    static std::uint32_t id(Device device);
    static std::string model(Device device);
    // The caption of the device on its page: "<model> <kind> - <address>".
    static std::string title(Device device, const std::string& kind);
    // devsim's whole argument list for the device.
    static std::vector<std::string> devsimArguments(Device device);
    // The argument lists for every device of the demo: the mixer's first,
    // then the devices above in their order.
    static std::vector<std::vector<std::string>> everyDevsimArguments();
};
