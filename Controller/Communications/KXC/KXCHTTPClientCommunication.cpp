#include "Controller/Communications/KXC/KXCHTTPClientCommunication.h"

#include "Controller/Communications/KXC/IKXCHttpCommDelegate.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Platform/IPv4Address.h"

namespace TRLN_Communications {

KXCHTTPClientCommunication::KXCHTTPClientCommunication(ICommunicationDelegate* delegate,
                                                       IKXCHttpCommDelegate* statusDelegate)
    : HTTPClientCommunication(delegate)
    , statusDelegate_(statusDelegate)
{
}

KXCHTTPClientCommunication::~KXCHTTPClientCommunication()
{
    KXCHTTPClientCommunication::terminate();
}

void KXCHTTPClientCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    TCPCommunication::initialize(Platform::IPv4Address::toNetworkOrder(ipAddress), port);
    createThreadManager(kSendPeriodMs, kReceivePeriodMs, false);
    lastExchangeTime_ = Clock::now();
}

int KXCHTTPClientCommunication::sendMessage(const std::string& key, const std::string& request,
                                            std::size_t bodyLimit)
{
    pendingRequests_.push({key, request, bodyLimit});
    return 0;
}

std::size_t KXCHTTPClientCommunication::pendingCount() const
{
    return pendingRequests_.size();
}

bool KXCHTTPClientCommunication::sendThread()
{
    std::optional<KeyedRequestQueue::Request> request = pendingRequests_.take();
    if (!request) {
        if (Clock::now() - lastExchangeTime_ > kPollInterval && statusDelegate_ != nullptr)
            statusDelegate_->requestStatus();
        return true;
    }
    exchange(*request);
    lastExchangeTime_ = Clock::now();
    return true;
}

bool KXCHTTPClientCommunication::receiveThread()
{
    return true;
}

void KXCHTTPClientCommunication::exchange(const KeyedRequestQueue::Request& request)
{
    if (HTTPClientCommunication::sendMessage(request.text.data(), request.text.size()) != request.text.size()) {
        fail();
        return;
    }
    if (delegate() == nullptr)
        return;
    setBodyLimit(request.bodyLimit);
    std::vector<char> reply;
    const int length = receiveMessage(reply, kReplyTimeoutSeconds);
    if (length <= 0) {
        fail();
        return;
    }
    delegate()->dataReceived(reply.data(), static_cast<std::size_t>(length), request.key);
}

// The connection is of no further use: nothing more is sent on it.
void KXCHTTPClientCommunication::fail()
{
    stopThreads();
    if (delegate() != nullptr)
        delegate()->failedToReceive();
}

} // namespace TRLN_Communications
