#pragma once

#include "Controller/Communications/Discovery/KSDPCommunication.h"
#include "Platform/SocketAddress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TRLN_Communications {

class KSDPGenRequest;

// A KSDP client: broadcasts the request of one service and passes the
// answers on. Only datagrams from port 54330 that do not come from this
// host's own address count; they go to the communication delegate's
// dataReceived (data, length).
//
// Call initialize and buildConnection before runThread. The send half
// (created suspended) does nothing here; subclasses make it send the request.
class KSDPClientCommunication : public KSDPCommunication
{
public:
    static constexpr std::int32_t kRequestPeriodMs = 2500;

    explicit KSDPClientCommunication(ICommunicationDelegate* delegate);
    ~KSDPClientCommunication() override;

    void datagramReceived(const Platform::SocketAddress& source, const char* data, std::size_t length) override;

    // ipAddress and subnetMask in network byte order: the request names
    // ipAddress as its sender and goes to the subnet's directed broadcast
    // address. The first call builds the request; later calls keep it.
    virtual void initialize(std::uint32_t ipAddress, std::uint32_t subnetMask, const std::string& serviceName);
    // The same without an own address: the request goes to 255.255.255.255.
    virtual void initialize(const std::string& serviceName);
    using KSDPCommunication::buildConnection;
    // Opens the socket with broadcasting allowed and binds it to localAddress
    // (network byte order) on a free port. Returns the socket, or -1 (then no
    // socket is left).
    virtual int buildConnection(std::uint32_t localAddress);

    // Sends the request; the count sent, or -1.
    int sendNodeDetectionMessage();

    // Where the request goes; 0.0.0.0:0 before initialize.
    const Platform::SocketAddress& destination() const;
    // The request packet; empty before initialize.
    std::vector<std::uint8_t> requestPacket() const;

protected:
    // Whether a datagram from source may be an answer: port 54330 and not
    // this host's own address.
    bool isAcceptedSource(const Platform::SocketAddress& source) const;

private:
    // ownAddress in host byte order, broadcastAddress in network byte order.
    void internalInitialize(std::uint32_t ownAddress, std::uint32_t broadcastAddress, const std::string& serviceName);

    Platform::SocketAddress destination_;
    std::uint32_t ownAddress_ = 0;
    std::unique_ptr<KSDPGenRequest> request_;
};

} // namespace TRLN_Communications
