#pragma once

#include "Controller/Communications/Communication.h"
#include "Platform/SocketAddress.h"

#include <chrono>
#include <cstddef>

namespace TRLN_Communications {

// A datagram transport. buildConnection only opens the socket; binding and
// options (broadcast, address reuse, multicast membership) are the
// subclasses' business, through socket().
class UDPCommunication : public Communication
{
public:
    // How long a send may wait for room in the socket's send buffer.
    static constexpr std::chrono::milliseconds kSendWaitLimit{1000};

    explicit UDPCommunication(ICommunicationDelegate* delegate);
    ~UDPCommunication() override;

    // Opens an IPv4 datagram socket; returns it, or -1.
    int buildConnection() override;

    // Sends one datagram. Returns the count sent, or -1 when data is null,
    // there is no socket or the send failed.
    virtual int sendMessage(const Platform::SocketAddress& toAddress, const char* data, std::size_t length);
    // Receives one datagram into buffer, blocking until one arrives; when
    // fromAddress is given it receives the sender. Returns the datagram's
    // length (cut to length), or -1 when buffer is null, there is no socket or
    // the receive failed. After shutdownConnection it returns 0 at once.
    virtual int receiveMessage(char* buffer, std::size_t length, Platform::SocketAddress* fromAddress);
};

} // namespace TRLN_Communications
