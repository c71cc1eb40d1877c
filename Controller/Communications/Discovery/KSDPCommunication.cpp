/*
 * Supplies the socket handling that KSDP transports share on top of UDPCommunication.
 * buildConnection prepares a socket that may broadcast, and receiveThread then passes datagrams
 * through one reused buffer to the subclass's datagramReceived. getMessageSize only peeks, so the
 * datagram it measures stays queued for the receive half.
 */
#include "Controller/Communications/Discovery/KSDPCommunication.h"

#include "Controller/Communications/Transport/BigEndian.h"

#include "Controller/Communications/Discovery/KSDPBase.h"
#include "Controller/Communications/Discovery/KSDPParser.h"
#include "Platform/Trace.h"

#include <array>

namespace TRLN_Communications {

using Platform::SocketAddress;

KSDPCommunication::KSDPCommunication(ICommunicationDelegate* delegate)
    : UDPCommunication(delegate)
    , receiveBuffer_(kMaxDatagramSize)
{
}

KSDPCommunication::~KSDPCommunication()
{
    // The subclass part is already destroyed here, so a virtual call could no longer reach its
    // datagramReceived. A subclass must therefore call terminate in its own destructor as well.
    terminate();
}

bool KSDPCommunication::sendThread()
{
    return true;
}

bool KSDPCommunication::receiveThread()
{
    Trace::enterFunction("receiveThread");
    const bool ok = receiveDatagram(receiveBuffer_, kUntilWoken,
                                    [this](const SocketAddress& source, const char* data, std::size_t length) {
                                        datagramReceived(source, data, length);
                                    });
    Trace::leaveFunction("receiveThread");
    return ok;
}

int KSDPCommunication::buildConnection()
{
    Trace::enterFunction("buildConnection");
    if (UDPCommunication::buildConnection() >= 0 && !socket().setBroadcast(true))
        releaseConnection();
    Trace::leaveFunction("buildConnection");
    return socketHandle();
}

void KSDPCommunication::setPort(std::uint16_t port)
{
    port_ = port;
}

std::uint16_t KSDPCommunication::port() const
{
    return port_;
}

int KSDPCommunication::getMessageSize()
{
    std::array<std::uint8_t, KSDPBase::kPrefixSize> prefix{};
    // Fewer than six bytes, or a failed peek, cannot hold the magic and the length field and so
    // count as no KSDP packet.
    if (!hasSocket() || socket().peek(prefix.data(), prefix.size()) != static_cast<ssize_t>(prefix.size())
        || !KSDPParser::checkMagic(prefix.data(), prefix.size()))
        return 0;
    // A length field of 35 gives 35 + 6 = 41.
    return static_cast<int>(BigEndian::read(prefix.data() + KSDPBase::kMagicSize, 2) + KSDPBase::kPrefixSize);
}

} // namespace TRLN_Communications
