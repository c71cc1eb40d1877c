/*
 * Receives the datagrams of one device. initialize() records the accepted source and creates the
 * thread manager; buildConnection() opens and binds the socket and may join the multicast group.
 * receiveThread() then waits, reads into m_buffer and passes each datagram to datagramReceived(),
 * which filters by source. A bind or join that fails goes through fail(), so the caller gets
 * either a bound socket or -1.
 */
#include "Controller/Communications/KMDP/KMDPCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"

#include <arpa/inet.h>

#include <algorithm>

namespace TRLN_Communications {

using Platform::Socket;
using Platform::SocketAddress;

KMDPCommunication::KMDPCommunication(ICommunicationDelegate* delegate)
    : UDPCommunication(delegate), m_buffer(kMaxDatagram)
{
}

KMDPCommunication::~KMDPCommunication()
{
    // Called here because the base destructor runs only after m_buffer is gone and no longer
    // reaches this class's overrides.
    terminate();
}

// Nothing is sent on this transport; the send half stays suspended.
bool KMDPCommunication::sendThread()
{
    return true;
}

bool KMDPCommunication::receiveThread()
{
    const Socket::WaitResult ready = hasSocket() ? socket().waitReadable(kReceiveWait) : Socket::WaitResult::Failed;
    if (ready == Socket::WaitResult::Failed)
        stopThreads(); // nothing to receive from any more; do not spin
    bool received = false;
    if (ready == Socket::WaitResult::Ready) {
        // Clears what a longer, earlier datagram left behind the new one.
        std::fill(m_buffer.begin(), m_buffer.end(), 0);
        SocketAddress source;
        const int length = receiveMessage(m_buffer.data(), m_buffer.size(), &source);
        received = length > 0;
        if (received)
            datagramReceived(source, m_buffer.data(), static_cast<std::size_t>(length));
    }
    // A quiet second is no failure, so a time-out returns true just as a datagram does. A failed
    // wait, a failed read and an empty datagram return false.
    return ready == Socket::WaitResult::TimedOut || received;
}

void KMDPCommunication::initialize(std::uint32_t deviceAddress)
{
    initializeHook();
    m_deviceAddress = deviceAddress;
    createThreadManager(0, 0, true);
}

int KMDPCommunication::buildConnection(std::int32_t mode, std::uint32_t localAddress)
{
    const int handle = UDPCommunication::buildConnection();
    if (handle < 0)
        return handle;
    // Both the bind and the group membership below are given the interface in host byte order.
    const std::uint32_t local = ntohl(localAddress);
    if (!bindFirstFreePort(local))
        return fail();
    if (mode == kMulticastMode) {
        const auto group = SocketAddress::fromText(kMulticastGroup, 0);
        if (!group || !socket().joinMulticastGroup(group->address(), local))
            return fail();
    }
    m_mode = mode;
    return handle;
}

// No SO_REUSEADDR: a port another socket holds must fail to bind here.
bool KMDPCommunication::bindFirstFreePort(std::uint32_t hostOrderAddress)
{
    // The counter is wider than a port because the range ends at 65535: a 16-bit counter would
    // wrap to 0 and the loop would not end. There are 1024 ports to try.
    for (std::uint32_t port = kFirstPort; port <= kLastPort; ++port) {
        if (socket().bind(SocketAddress(hostOrderAddress, static_cast<std::uint16_t>(port)))) {
            m_port = static_cast<std::uint16_t>(port);
            return true;
        }
    }
    return false;
}

int KMDPCommunication::fail()
{
    releaseConnection();
    // The bind may have set the port before joining the group failed, so it is cleared again.
    m_port = 0;
    return -1;
}

std::uint16_t KMDPCommunication::getPort() const
{
    return m_port;
}

void KMDPCommunication::datagramReceived(const SocketAddress& source, const char* data, std::size_t length)
{
    // Only the source address counts; the device may send from any port.
    ICommunicationDelegate* receiver = delegate();
    if (receiver && data && source.address() == m_deviceAddress)
        receiver->dataReceived(data, length);
}

} // namespace TRLN_Communications
