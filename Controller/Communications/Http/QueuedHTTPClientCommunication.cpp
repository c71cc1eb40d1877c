#include "Controller/Communications/Http/QueuedHTTPClientCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Platform/IPv4Address.h"

namespace TRLN_Communications {

QueuedHTTPClientCommunication::QueuedHTTPClientCommunication(ICommunicationDelegate* delegate)
    : HTTPClientCommunication(delegate)
{
}

QueuedHTTPClientCommunication::~QueuedHTTPClientCommunication() = default;

bool QueuedHTTPClientCommunication::receiveThread()
{
    return true;
}

void QueuedHTTPClientCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    TCPCommunication::initialize(Platform::IPv4Address::toNetworkOrder(ipAddress), port);
    createThreadManager(kSendPeriodMs, kReceivePeriodMs, false);
}

std::size_t QueuedHTTPClientCommunication::pendingCount() const
{
    return requests_.size();
}

void QueuedHTTPClientCommunication::queueRequest(const std::string& key, const std::string& text,
                                                 std::size_t bodyLimit)
{
    requests_.push({key, text, bodyLimit});
}

std::optional<KeyedRequestQueue::Request> QueuedHTTPClientCommunication::takeRequest()
{
    return requests_.take();
}

void QueuedHTTPClientCommunication::handUp(int length, const std::vector<char>& reply, const std::string& key)
{
    if (length <= 0)
        fail();
    else if (delegate() != nullptr)
        delegate()->dataReceived(reply.data(), static_cast<std::size_t>(length), key);
}

void QueuedHTTPClientCommunication::fail()
{
    stopThreads();
    if (delegate() != nullptr)
        delegate()->failedToReceive();
}

} // namespace TRLN_Communications
