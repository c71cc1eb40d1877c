#pragma once

#include "Controller/Communications/Transport/UDPCommunication.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TRLN_Communications {

// The meter datagram receiver of one device: a UDP socket bound to the
// first free port from kFirstPort up on a local interface, optionally a
// member of the meter multicast group. Datagrams from any address other
// than the device's are dropped; the rest go to the delegate's
// dataReceived(data, length) on the receive thread. Nothing is sent.
class KMDPCommunication : public UDPCommunication
{
public:
    static constexpr std::uint16_t kFirstPort = 64512;
    static constexpr std::uint16_t kLastPort = 65535;
    static constexpr std::int32_t kMulticastMode = 1;
    static constexpr const char* kMulticastGroup = "239.192.0.168";
    static constexpr std::chrono::milliseconds kReceiveWait{1000};
    static constexpr std::size_t kMaxDatagram = 65536;

    explicit KMDPCommunication(ICommunicationDelegate* delegate);
    ~KMDPCommunication() override;

    bool sendThread() override;
    bool receiveThread() override;

    // deviceAddress: the only accepted source, host byte order.
    void initialize(std::uint32_t deviceAddress);
    using UDPCommunication::buildConnection;
    // Opens the socket and binds it to localAddress (network byte order) on
    // the first free port; with mode kMulticastMode it also joins the meter
    // group on that interface. Returns the socket, or -1.
    int buildConnection(std::int32_t mode, std::uint32_t localAddress);
    std::uint16_t getPort() const;
    void datagramReceived(const Platform::SocketAddress& source, const char* data, std::size_t length);

private:
    bool bindFirstFreePort(std::uint32_t hostOrderAddress);
    int fail();

    std::int32_t m_mode = 0;
    std::uint32_t m_deviceAddress = 0;
    std::uint16_t m_port = 0;
    std::vector<char> m_buffer;
};

} // namespace TRLN_Communications
