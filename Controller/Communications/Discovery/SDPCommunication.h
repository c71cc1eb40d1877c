#pragma once

#include "Controller/Communications/Transport/UDPCommunication.h"
#include "Platform/SocketAddress.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TRLN_Communications {

class ISdpDelegate;
class UDP_Vesper_Param;

// SDP discovery on one local subnet. The send half broadcasts the fixed
// 45-byte probe to UDP port 12302 of the subnet every kProbePeriodMs; the
// receive half reads the SLIP-framed answers and reports each device (packed
// device id, address, model name) to the ISdpDelegate. Between answers the
// receive half sleeps until the next datagram, a suspension or the end
// (UDPCommunication::kUntilWoken).
//
// An answer counts only when it comes from port 12302, unescapes cleanly,
// parses as a detection reply, and names the address it was sent from;
// anything else is dropped silently. Call initialize and buildConnection
// before runThread; the send half starts suspended until resumeThread.
class SDPCommunication : public UDPCommunication
{
public:
    static constexpr std::uint16_t kPort = 12302;
    static constexpr std::int32_t kProbePeriodMs = 2500;
    static constexpr std::size_t kProbeSize = 45;
    static constexpr std::size_t kMaxDatagramSize = 65536;

    explicit SDPCommunication(ISdpDelegate* delegate);
    ~SDPCommunication() override;

    bool sendThread() override;
    bool receiveThread() override;

    using UDPCommunication::buildConnection;
    using UDPCommunication::sendMessage;

    // ipAddress and subnetMask in network byte order. Aims the probe at the
    // subnet's directed broadcast address, port 12302, and creates the
    // thread manager on the first call.
    virtual void initialize(std::uint32_t ipAddress, std::uint32_t subnetMask);
    // Opens the socket with broadcasting allowed and binds it to localAddress
    // (network byte order) on a free port. Returns the socket, or -1 when any
    // step failed (then no socket is left).
    virtual int buildConnection(std::uint32_t localAddress);

    // The frame size announced by the datagram waiting in the socket (its
    // length field + 4) when it starts with the begin code; otherwise 0.
    int getMessageSize();
    // Sends the probe; the count sent, or -1.
    int sendDeviceDetectionMessage();
    // Sends data to the probe's destination; the count sent, or -1.
    int sendMessage(const char* data, std::size_t length);

    // Checks one received datagram and reports the device it describes.
    // The receive half calls it for every datagram.
    void datagramReceived(const Platform::SocketAddress& source, const char* data, std::size_t length);

    // Where the probe goes; 0.0.0.0:0 before initialize.
    const Platform::SocketAddress& destination() const;

    // The probe, byte for byte.
    static const std::array<std::uint8_t, kProbeSize>& deviceDetectionMessage();

private:
    static void traceParameters(const UDP_Vesper_Param& param);

    ISdpDelegate* delegate_;
    Platform::SocketAddress destination_;
    // Used by the receive half only.
    std::vector<char> receiveBuffer_;
};

} // namespace TRLN_Communications
