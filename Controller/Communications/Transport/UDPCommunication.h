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
//
// A receive half may wait for its next datagram without a time limit
// (kUntilWoken), so that a quiet socket does not wake it: suspending the
// threads ends such a wait through a wake-up descriptor of the transport's
// own, and shutting the socket down (terminate) ends it as any wait on the
// socket.
class UDPCommunication : public Communication
{
public:
    // How long a send may wait for room in the socket's send buffer.
    static constexpr std::chrono::milliseconds kSendWaitLimit{1000};
    // The receive wait that lasts until a datagram comes or the threads
    // are suspended or stopped.
    static constexpr std::chrono::milliseconds kUntilWoken{-1};

    explicit UDPCommunication(ICommunicationDelegate* delegate);
    ~UDPCommunication() override;

    // Suspends both halves and ends a receive wait under way, so that the
    // receive half pauses at once instead of after its next datagram.
    void suspendThread() override;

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

    // One pass of a receive half: waits up to wait (kUntilWoken: without a
    // limit) for a datagram, receives it into buffer and hands it with its
    // source to onDatagram. A suspension ends the wait. Stops the threads
    // when there is no socket or the wait failed. True when the wait ended
    // without a datagram or a datagram arrived.
    bool receiveDatagram(std::vector<char>& buffer, std::chrono::milliseconds wait, const DatagramHandler& onDatagram);

private:
    // Waits until the socket is readable or the wake-up descriptor is
    // signalled (which it then clears), at most wait (negative: no limit).
    Platform::Socket::WaitResult waitForDatagram(std::chrono::milliseconds wait);

    // An eventfd that suspendThread signals; -1 when the system gave none
    // (the receive wait then ends only with a datagram or the socket).
    int wake_ = -1;
};

} // namespace TRLN_Communications
