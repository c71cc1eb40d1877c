/*
 * Connects to one peer and moves bytes over the socket, with a time limit on each wait. The
 * address stored by initialize is what buildConnection connects to, so initialize comes first.
 * Receiving waits for the socket here and leaves the reading of a message to the subclass's
 * receive; sending either hands over a whole buffer or, in the guarded form, one chunk per call.
 * Failures come back as -1, 0 or false.
 */
#include "Controller/Communications/Transport/TCPCommunication.h"

#include "Platform/IPv4Address.h"
#include "Platform/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>

namespace TRLN_Communications {

namespace {

using Clock = std::chrono::steady_clock;
using Platform::Socket;

std::chrono::milliseconds remainingUntil(Clock::time_point deadline)
{
    // Rounding up keeps a remainder of 0.4 ms as a wait of 1 ms; cut down to 0 it would make the
    // caller's loop poll without pausing until the deadline. A deadline already past gives 0, not
    // a negative wait.
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
}

} // namespace

TCPCommunication::TCPCommunication(ICommunicationDelegate* delegate)
    : Communication(delegate)
{
}

TCPCommunication::~TCPCommunication()
{
    TCPCommunication::terminate();
}

void TCPCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    Trace::enterFunction("initialize");
    peerAddress_ = Platform::SocketAddress(Platform::IPv4Address::toHostOrder(ipAddress), port);
    Trace::leaveFunction("initialize");
}

int TCPCommunication::buildConnection()
{
    Trace::enterFunction("buildConnection");
    socket() = Socket::openTcp();
    if (socket().isValid() && !socket().connect(peerAddress_, kConnectTimeout))
        socket().close();
    Trace::leaveFunction("buildConnection");
    return socket().handle();
}

int TCPCommunication::receiveMessage(std::vector<char>& message, int timeoutSeconds)
{
    if (!socket().isValid())
        return -1;
    const int seconds = timeoutSeconds < 1 ? kDefaultReceiveTimeoutSeconds : timeoutSeconds;
    // A message that was already read out of the socket does not make it readable again, so
    // waiting here could time out with that message at hand.
    if (!messageWaiting()) {
        const Socket::WaitResult ready = socket().waitReadable(std::chrono::seconds(seconds));
        // Only a wait that ran out counts as silence; a failed wait returns -1 without noting it.
        if (ready == Socket::WaitResult::TimedOut)
            noteSilence();
        if (ready != Socket::WaitResult::Ready)
            return -1;
    }
    return receive(socket(), message);
}

std::size_t TCPCommunication::sendMessage(const char* text)
{
    return text == nullptr ? 0 : sendMessage(text, std::strlen(text));
}

std::size_t TCPCommunication::sendMessage(Socket& socket, const char* text)
{
    return text == nullptr ? 0 : sendMessage(socket, text, std::strlen(text));
}

std::size_t TCPCommunication::sendMessage(Socket& socket, const char* data, std::size_t length)
{
    if (!socket.isValid() || data == nullptr)
        return 0;
    return socket.sendAll(data, length, kSendTimeLimit, kSendTimeLimit) ? length : 0;
}

std::size_t TCPCommunication::sendMessage(const char* data, std::size_t length)
{
    if (!socket().isValid() || data == nullptr)
        return 0;
    return socket().sendAll(data, length, sendLimit_, sendLimit_) ? length : 0;
}

bool TCPCommunication::canSendAtOnce() const
{
    return socket().isValid() &&
           socket().waitWritable(std::chrono::milliseconds(0)) == Platform::Socket::WaitResult::Ready;
}

std::size_t TCPCommunication::sendMessage(const char* data, std::size_t length, int timeoutSeconds, bool& timedOut)
{
    timedOut = false;
    if (!socket().isValid() || data == nullptr)
        return 0;
    // The deadline is fixed once before the loop, so retries share one time budget instead of each
    // starting a new one. A negative time-out counts as 0, which still checks the socket once.
    const auto deadline = Clock::now() + std::chrono::seconds(std::max(timeoutSeconds, 0));
    for (;;) {
        switch (socket().waitWritable(remainingUntil(deadline))) {
        case Socket::WaitResult::TimedOut:
            timedOut = true;
            return 0;
        case Socket::WaitResult::Failed:
            return 0;
        case Socket::WaitResult::Ready:
            break;
        }
        // May take fewer bytes than offered, so the caller must advance by the returned count:
        // 2500 bytes need at least three calls, of 1000, 1000 and 500.
        const ssize_t sent = socket().send(data, std::min(length, kGuardedSendChunk), MSG_DONTWAIT);
        if (sent >= 0)
            return static_cast<std::size_t>(sent);
        // The socket can stop taking data between the wait and the send; that goes back to waiting
        // for the time left. Other errors end the call with timedOut still false.
        if (!Socket::isWouldBlock(errno))
            return 0;
    }
}

void TCPCommunication::appendDataTo(const char* data, std::size_t length, std::vector<char>& buffer)
{
    if (data != nullptr)
        buffer.insert(buffer.end(), data, data + length);
}

bool TCPCommunication::connectInProgress(Socket& socket)
{
    return socket.completeConnect(std::chrono::seconds(1));
}

const Platform::SocketAddress& TCPCommunication::peerAddress() const
{
    return peerAddress_;
}

} // namespace TRLN_Communications
