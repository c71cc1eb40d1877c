#pragma once

#include "tools/devsim/FaultMode.h"
#include "tools/devsim/PlayerCard.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace devsim {

// The protocol the simulated device speaks.
enum class SimulatorProtocol {
    Daz, // the DAZ text protocol (DeviceSimulator)
    Kxc, // an AV receiver answering JSON over HTTP (HttpSimulator)
    Knc, // an AV receiver taking XML posted over HTTP (HttpSimulator)
    Zk,  // a conference telephone: DAZ with its "event zk:" commands (DeviceSimulator)
    Vov, // a video switcher speaking the VOV line protocol (VovSimulator)
    FileSend, // a tablet taking uploaded files (FileSendTablet)
    Monitoring // the monitoring service's status feed and web page (MonitoringService)
};

// Everything that shapes one simulated device.
struct SimulatorOptions {
    static constexpr std::uint16_t kDefaultPort = 49280;

    std::string address = "127.0.0.1";       // must lie in 127.0.0.0/8
    std::uint16_t port = kDefaultPort;       // 0 picks a free port
    std::string productName = "DevSim";      // reported as the device model
    std::string runMode = "normal";          // reported run mode
    FaultMode fault = FaultMode::None;
    std::chrono::milliseconds slowDelay{500};
    bool meters = false;                     // stream meters once started
    std::chrono::milliseconds meterInterval{100};
    std::size_t meterValueCount = 8;         // values per meter notification
    // Where KMDP meter datagrams go (a loopback address); empty: the
    // address of the connection that asked for them.
    std::string meterHost;
    // Discovery answers, given from `address` under `productName`.
    bool sdp = false;                        // answer the SDP probe (UDP 12302)
    std::uint8_t sdpUnitId = 1;              // unit id in the SDP answer
    bool ksdp = false;                       // answer "_kpa-daz" requests (UDP 54330)
    std::string ksdpUnitText = "K01";        // unit text in the KSDP answer
    // The HTTP receivers.
    SimulatorProtocol protocol = SimulatorProtocol::Daz;
    std::size_t receiverZones = 2;           // zones of a KXC receiver, 1..4
    std::size_t albumArtBytes = 4096;        // size of the KXC album-art image
    // The card player of a DAZ device and its card (none by default).
    PlayerCard card;
    // The file-send tablet: its discovery port (0 picks a free one), the
    // names its answers give, and the status it ends an upload with (200
    // after the body; any other status at once instead of 100 Continue).
    std::uint16_t discoveryPort = 54330;
    std::string serviceName = "Halcyra Touch Kiosk/DevSim";
    std::string hostName = "DevSim-iPad";
    int uploadStatus = 200;
    // The monitoring service's overall fault severity: 0 normal .. 3 fault.
    int monitoringStatus = 0;
};

} // namespace devsim
