#pragma once

#include "tools/devsim/Mailbox.h"
#include "tools/devsim/UdpEndpoint.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace devsim {

// Answers the discovery requests of the controller for one simulated device:
// the SDP probe on UDP 12302 and the "_kpa-daz" KSDP request on UDP 54330,
// each when enabled. For each protocol it listens on the loopback broadcast
// address (where the probes arrive) and on its own address (for directed
// requests), and answers from its own address and the protocol's port to
// the requester. Runs its own thread.
class DiscoveryResponder {
public:
    struct Settings {
        std::string address;    // the device's own loopback address
        std::string modelName;
        bool sdp = false;
        std::uint8_t sdpUnitId = 0;
        bool ksdp = false;
        std::string ksdpUnitText;
    };

    static constexpr const char* kBroadcastAddress = "127.255.255.255";

    explicit DiscoveryResponder(Settings settings);
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;
    ~DiscoveryResponder();

    // Binds the enabled protocols' ports and starts answering; without any
    // enabled protocol it does nothing. False, with a reason in `error`,
    // when a setting is unusable or a port cannot be bound.
    bool start(std::string& error);
    void stop();

    // How many requests were answered so far.
    std::size_t answerCount() const;

private:
    enum class Protocol { Sdp, Ksdp };

    struct Listener {
        Protocol protocol;
        UdpEndpoint* endpoint;
    };

    bool checkSettings(std::string& error);
    bool openEndpoints(std::string& error);
    void run();
    void drain(const Listener& listener);
    std::vector<std::uint8_t> answerTo(Protocol protocol, const std::vector<std::uint8_t>& request) const;
    void closeEndpoints();

    Settings settings_;
    std::uint32_t hostAddress_ = 0;
    UdpEndpoint sdpBroadcast_;
    UdpEndpoint sdpDirect_;
    UdpEndpoint ksdpBroadcast_;
    UdpEndpoint ksdpDirect_;
    std::vector<Listener> listeners_;
    Mailbox mailbox_;
    std::atomic<std::size_t> answers_{0};
    std::thread thread_;
};

} // namespace devsim
