#include "Controller/Communications/DAZ/DAZCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/DAZ/IDazCommDelegate.h"
#include "Platform/IPv4Address.h"
#include "Platform/Trace.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace TRLN_Communications {

using Platform::Socket;

DAZCommunication::DAZCommunication(ICommunicationDelegate* delegate, IDazCommDelegate* keepAliveDelegate)
    : TCPCommunication(delegate)
    , keepAliveDelegate_(keepAliveDelegate)
{
}

DAZCommunication::~DAZCommunication()
{
    DAZCommunication::terminate();
}

bool DAZCommunication::sendThread()
{
    if (keepAliveDelegate_ != nullptr)
        keepAliveDelegate_->sendKeepAlive();
    return true;
}

bool DAZCommunication::receiveThread()
{
    Trace::enterFunction("receiveThread");
    std::vector<char> line;
    const int length = receiveMessage(line, kReceiveTimeoutSeconds);
    const bool received = length > 0;
    if (!received)
        stopThreads(); // the connection is lost; later cycles would only fail again
    if (delegate() != nullptr) {
        if (received)
            delegate()->dataReceived(line.data(), static_cast<std::size_t>(length));
        else
            delegate()->failedToReceive();
    }
    Trace::leaveFunction("receiveThread");
    return received;
}

void DAZCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    Trace::enterFunction("initialize");
    TCPCommunication::initialize(Platform::IPv4Address::toNetworkOrder(ipAddress), port);
    createThreadManager(kKeepAlivePeriodMs, 0, false);
    Trace::leaveFunction("initialize");
}

int DAZCommunication::receive(Socket& socket, std::vector<char>& line)
{
    line.clear();
    std::array<char, 4096> scratch;
    for (;;) {
        const ssize_t peeked = socket.peek(scratch.data(), scratch.size());
        if (peeked < 0) {
            if (!Socket::isWouldBlock(errno)
                || socket.waitReadable(std::chrono::seconds(kReceiveTimeoutSeconds)) != Socket::WaitResult::Ready)
                return -1;
            continue;
        }
        if (peeked == 0)
            return -1; // the device closed the connection
        const auto* newline = static_cast<const char*>(std::memchr(scratch.data(), '\n', static_cast<std::size_t>(peeked)));
        const auto chunk = newline != nullptr ? static_cast<std::size_t>(newline - scratch.data() + 1)
                                              : static_cast<std::size_t>(peeked);
        if (line.size() + chunk > kMaxLineLength)
            return -1;
        // Consume exactly what the line takes; the rest stays for the next call.
        if (socket.receive(scratch.data(), chunk, MSG_DONTWAIT) != static_cast<ssize_t>(chunk))
            return -1;
        appendDataTo(scratch.data(), chunk, line);
        if (newline != nullptr)
            return static_cast<int>(line.size());
    }
}

} // namespace TRLN_Communications
