#pragma once

#include "Controller/Communications/Transport/UDPCommunication.h"
#include "Platform/SocketAddress.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TRLN_Communications {

// The base of the KSDP transports (UDP port 54330). Its receive half hands
// every datagram with its source address to datagramReceived, sleeping
// between them until the next datagram, a suspension or the end
// (UDPCommunication::kUntilWoken); its send half does nothing unless a
// subclass gives it work.
class KSDPCommunication : public UDPCommunication
{
public:
    static constexpr std::uint16_t kPort = 54330;
    static constexpr std::size_t kMaxDatagramSize = 65536;

    explicit KSDPCommunication(ICommunicationDelegate* delegate);
    ~KSDPCommunication() override;

    bool sendThread() override;
    bool receiveThread() override;

    // Opens the socket with broadcasting allowed; returns it, or -1 (then no
    // socket is left).
    int buildConnection() override;

    // One received datagram; called on the receive thread.
    virtual void datagramReceived(const Platform::SocketAddress& source, const char* data, std::size_t length) = 0;

    // The packet size announced by the datagram waiting in the socket (R + 6)
    // when it starts with the magic; otherwise 0.
    int getMessageSize();

    // The UDP port of the protocol, kPort unless set; a test on loopback may
    // use a free one. Set it before initialize and buildConnection.
    void setPort(std::uint16_t port);
    std::uint16_t port() const;

private:
    std::uint16_t port_ = kPort;
    // Used by the receive half only.
    std::vector<char> receiveBuffer_;
};

} // namespace TRLN_Communications
