#pragma once

#include "Controller/Communications/Transport/Communication.h"
#include "Platform/SocketAddress.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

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

protected:
    using DatagramHandler = std::function<void(const Platform::SocketAddress&, const char*, std::size_t)>;

    // One pass of a receive half: waits up to wait for a datagram, receives it
    // into buffer and hands it with its source to onDatagram. Stops the threads
    // when there is no socket or the wait failed. True when the wait timed out
    // or a datagram arrived.
    bool receiveDatagram(std::vector<char>& buffer, std::chrono::milliseconds wait, const DatagramHandler& onDatagram);
};

} // namespace TRLN_Communications
