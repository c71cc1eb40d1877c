/*
 * Holds one prepared request packet, the broadcast address it goes to and the host's own address,
 * and sends the packet on demand. Incoming datagrams are filtered by their source before the
 * delegate gets them. Both initialize overloads end in internalInitialize, which sets the
 * destination and creates the thread manager.
 */
#include "Controller/Communications/Discovery/KSDPClientCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/Discovery/KSDPGenRequest.h"
#include "Platform/IPv4Address.h"
#include "Platform/Trace.h"

namespace TRLN_Communications {

using Platform::IPv4Address;
using Platform::SocketAddress;

namespace {

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;

} // namespace

KSDPClientCommunication::KSDPClientCommunication(ICommunicationDelegate* delegate)
    : KSDPCommunication(delegate)
{
}

KSDPClientCommunication::~KSDPClientCommunication()
{
    // Ends the thread work while request_ and destination_, which a subclass's send half reads,
    // still exist.
    terminate();
}

void KSDPClientCommunication::datagramReceived(const SocketAddress& source, const char* data, std::size_t length)
{
    if (isAcceptedSource(source) && delegate() != nullptr)
        delegate()->dataReceived(data, length);
}

void KSDPClientCommunication::initialize(std::uint32_t ipAddress, std::uint32_t subnetMask,
                                         const std::string& serviceName)
{
    internalInitialize(IPv4Address::toHostOrder(ipAddress), (ipAddress & subnetMask) | ~subnetMask, serviceName);
}

void KSDPClientCommunication::initialize(const std::string& serviceName)
{
    // An own address of 0 switches off the own-address test in isAcceptedSource.
    internalInitialize(0, kLimitedBroadcast, serviceName);
}

int KSDPClientCommunication::buildConnection(std::uint32_t localAddress)
{
    Trace::enterFunction("buildConnection");
    // Binding is tried only on an opened socket. A failed bind releases it, and the handle is read
    // afterwards, so the caller sees the failure.
    if (KSDPCommunication::buildConnection() >= 0
        && !socket().bind(SocketAddress(IPv4Address::toHostOrder(localAddress), 0)))
        releaseConnection();
    Trace::leaveFunction("buildConnection");
    return socketHandle();
}

int KSDPClientCommunication::sendNodeDetectionMessage()
{
    if (!request_)
        return -1;
    const std::vector<std::uint8_t> packet = request_->packet();
    return sendMessage(destination_, reinterpret_cast<const char*>(packet.data()), packet.size());
}

const SocketAddress& KSDPClientCommunication::destination() const
{
    return destination_;
}

std::vector<std::uint8_t> KSDPClientCommunication::requestPacket() const
{
    return request_ ? request_->packet() : std::vector<std::uint8_t>();
}

bool KSDPClientCommunication::isAcceptedSource(const SocketAddress& source) const
{
    return source.port() == port() && (ownAddress_ == 0 || source.address() != ownAddress_);
}

void KSDPClientCommunication::internalInitialize(std::uint32_t ownAddress, std::uint32_t broadcastAddress,
                                                 const std::string& serviceName)
{
    Trace::enterFunction("internalInitialize");
    initializeHook();
    // A later call moves the destination and the source filter, while the packet goes on naming
    // the first call's sender and service.
    if (!request_) {
        request_ = std::make_unique<KSDPGenRequest>(serviceName);
        request_->setAddress(ownAddress);
        request_->generate();
    }
    ownAddress_ = ownAddress;
    destination_ = SocketAddress(IPv4Address::toHostOrder(broadcastAddress), port());
    createThreadManager(kRequestPeriodMs, 0, true);
    Trace::leaveFunction("internalInitialize");
}

} // namespace TRLN_Communications
