#include "Controller/Communications/Transport/UDPCommunication.h"

#include "Platform/Trace.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/socket.h>

namespace TRLN_Communications {

using Platform::Socket;

namespace {

int toResult(ssize_t count)
{
    return static_cast<int>(std::min<ssize_t>(count, INT_MAX));
}

} // namespace

UDPCommunication::UDPCommunication(ICommunicationDelegate* delegate)
    : Communication(delegate)
{
}

UDPCommunication::~UDPCommunication() = default;

int UDPCommunication::buildConnection()
{
    Trace::enterFunction("buildConnection");
    socket() = Socket::openUdp();
    Trace::leaveFunction("buildConnection");
    return socket().handle();
}

int UDPCommunication::sendMessage(const Platform::SocketAddress& toAddress, const char* data, std::size_t length)
{
    if (data == nullptr || !socket().isValid())
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + kSendWaitLimit;
    ssize_t sent = socket().sendTo(toAddress, data, length, MSG_DONTWAIT);
    while (sent < 0 && Socket::isWouldBlock(errno) && std::chrono::steady_clock::now() < deadline
           && socket().waitWritable(kSendWaitLimit / 10) != Socket::WaitResult::Failed)
        sent = socket().sendTo(toAddress, data, length, MSG_DONTWAIT);
    return sent < 0 ? -1 : toResult(sent);
}

int UDPCommunication::receiveMessage(char* buffer, std::size_t length, Platform::SocketAddress* fromAddress)
{
    if (buffer == nullptr || !socket().isValid())
        return -1;
    const ssize_t received = socket().receiveFrom(buffer, length, fromAddress);
    return received < 0 ? -1 : toResult(received);
}

bool UDPCommunication::receiveDatagram(std::vector<char>& buffer, std::chrono::milliseconds wait,
                                       const DatagramHandler& onDatagram)
{
    const Socket::WaitResult ready = hasSocket() ? socket().waitReadable(wait) : Socket::WaitResult::Failed;
    if (ready == Socket::WaitResult::Failed)
        stopThreads(); // nothing to receive from any more; do not spin
    bool received = false;
    if (ready == Socket::WaitResult::Ready) {
        Platform::SocketAddress source;
        const int length = receiveMessage(buffer.data(), buffer.size(), &source);
        received = length > 0;
        if (received)
            onDatagram(source, buffer.data(), static_cast<std::size_t>(length));
    }
    return ready == Socket::WaitResult::TimedOut || received;
}

} // namespace TRLN_Communications
