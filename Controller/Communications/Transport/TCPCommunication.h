#pragma once

#include "Controller/Communications/Transport/Communication.h"
#include "Platform/SocketAddress.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TRLN_Communications {

// A TCP client transport: a bounded connect, receiving guarded by a wait for
// data, and sends that either deliver the whole buffer or fail. The socket is
// non-blocking for its whole life. Subclasses read one message of their
// protocol in receive.
class TCPCommunication : public Communication
{
public:
    // How long a connect may take before the peer counts as unreachable.
    static constexpr std::chrono::milliseconds kConnectTimeout{1000};
    // How long a whole-buffer send may take before it fails.
    static constexpr std::chrono::milliseconds kSendTimeLimit{1000};
    // The receive wait used when a caller passes less than one second.
    static constexpr int kDefaultReceiveTimeoutSeconds = 10;
    // The most one call of the time-out-guarded send hands to the socket.
    static constexpr std::size_t kGuardedSendChunk = 1000;

    explicit TCPCommunication(ICommunicationDelegate* delegate);
    ~TCPCommunication() override;

    // Connects to the peer address within kConnectTimeout.
    int buildConnection() override;

    // The peer: ipAddress in network byte order, port in host order. Creates
    // no thread manager.
    virtual void initialize(std::uint32_t ipAddress, std::uint16_t port);
    // Sends a NUL-terminated text (without its NUL) on the own socket.
    // Returns the number of bytes sent, which is the whole text, or 0.
    virtual std::size_t sendMessage(const char* text);
    // Reads one message of the protocol from the socket into message
    // (replacing its content). Returns its length, or -1 when it failed.
    virtual int receive(Platform::Socket& socket, std::vector<char>& message) = 0;
    // Whether a whole message was read from the socket already and waits in
    // the transport; receiveMessage then does not wait for the socket.
    virtual bool messageWaiting() const { return false; }

    // Waits at most timeoutSeconds (kDefaultReceiveTimeoutSeconds when less
    // than 1) for data, unless a message is waiting already, and then reads
    // one message through receive. Returns
    // receive's result, or -1 when there is no socket, nothing came or the
    // wait failed.
    int receiveMessage(std::vector<char>& message, int timeoutSeconds);

    // Whole-buffer sends: the length on success, 0 when there is no socket,
    // no data, a socket error, or the buffer not sent within kSendTimeLimit
    // (for the own socket: within the send limit).
    static std::size_t sendMessage(Platform::Socket& socket, const char* text);
    static std::size_t sendMessage(Platform::Socket& socket, const char* data, std::size_t length);
    std::size_t sendMessage(const char* data, std::size_t length);
    // Whether the own socket takes bytes now, so that a short send does not
    // wait; false without a socket.
    bool canSendAtOnce() const;
    // How long a whole-buffer send on the own socket may take;
    // kSendTimeLimit unless set. Before the threads run only.
    void setSendLimit(std::chrono::milliseconds limit) { sendLimit_ = limit; }

    // Sends at most kGuardedSendChunk bytes once the socket takes data within
    // timeoutSeconds; the caller loops over the rest. Returns the count sent;
    // 0 on failure, with timedOut set when the time ran out.
    std::size_t sendMessage(const char* data, std::size_t length, int timeoutSeconds, bool& timedOut);

    // Appends length bytes of data to buffer.
    static void appendDataTo(const char* data, std::size_t length, std::vector<char>& buffer);
    // For a connect already under way: waits at most one second and answers
    // whether the socket connected.
    static bool connectInProgress(Platform::Socket& socket);

    const Platform::SocketAddress& peerAddress() const;

private:
    Platform::SocketAddress peerAddress_;
    std::chrono::milliseconds sendLimit_ = kSendTimeLimit;
};

} // namespace TRLN_Communications
