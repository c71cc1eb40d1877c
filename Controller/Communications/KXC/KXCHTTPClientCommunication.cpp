#include "Controller/Communications/KXC/KXCHTTPClientCommunication.h"

#include "Controller/Communications/KXC/IKXCHttpCommDelegate.h"

namespace TRLN_Communications {

KXCHTTPClientCommunication::KXCHTTPClientCommunication(ICommunicationDelegate* delegate,
                                                       IKXCHttpCommDelegate* statusDelegate)
    : QueuedHTTPClientCommunication(delegate)
    , statusDelegate_(statusDelegate)
{
}

KXCHTTPClientCommunication::~KXCHTTPClientCommunication()
{
    KXCHTTPClientCommunication::terminate();
}

void KXCHTTPClientCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    QueuedHTTPClientCommunication::initialize(ipAddress, port);
    lastExchangeTime_ = Clock::now();
}

int KXCHTTPClientCommunication::sendMessage(const std::string& key, const std::string& request,
                                            std::size_t bodyLimit, RequestRole role)
{
    queueRequest(key, request, bodyLimit, role);
    return 0;
}

std::optional<std::chrono::steady_clock::time_point> KXCHTTPClientCommunication::nextStatusPoll() const
{
    if (statusDelegate_ == nullptr)
        return std::nullopt;
    return lastExchangeTime_ + kPollInterval + std::chrono::milliseconds(1);
}

bool KXCHTTPClientCommunication::sendThread()
{
    if (failIfOverflowed())
        return true;
    std::optional<KeyedRequestQueue::Request> request = takeRequest();
    if (!request) {
        if (Clock::now() - lastExchangeTime_ > kPollInterval && statusDelegate_ != nullptr)
            statusDelegate_->requestStatus();
        return true;
    }
    exchange(*request);
    lastExchangeTime_ = Clock::now();
    return true;
}

// On the one connection; a request that cannot be sent ends it at once.
void KXCHTTPClientCommunication::exchange(const KeyedRequestQueue::Request& request)
{
    beginExchange();
    if (HTTPClientCommunication::sendMessage(request.text.data(), request.text.size()) != request.text.size()) {
        fail();
        return;
    }
    if (delegate() == nullptr)
        return;
    setBodyLimit(request.bodyLimit);
    std::vector<char> reply;
    const int length = receiveMessage(reply, kReplyTimeoutSeconds);
    handUp(length, reply, request.key);
}

} // namespace TRLN_Communications
