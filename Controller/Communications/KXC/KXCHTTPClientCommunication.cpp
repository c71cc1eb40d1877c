#include "Controller/Communications/KXC/KXCHTTPClientCommunication.h"

#include "Controller/Communications/KXC/IKXCHttpCommDelegate.h"

namespace TRLN_Communications {

using Platform::Socket;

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
    if (length < 0 && answerWasBroken() && !stopRequested() && !reopenConnection())
        fail();
}

// A new connection in place of the one a broken reply left at an unknown
// place in the stream. It takes over the old one's descriptor, so that a
// terminate on another thread, which shuts that descriptor down, never
// meets a socket object being replaced.
bool KXCHTTPClientCommunication::reopenConnection()
{
    Socket fresh = Socket::openTcp();
    if (!fresh.isValid() || !fresh.connect(peerAddress(), kConnectTimeout) || !socket().takeOver(fresh))
        return false;
    // A terminate that shut the old connection down just before the take-
    // over would leave this one open: its stop request is set by then.
    if (stopRequested())
        socket().shutdown();
    return true;
}

} // namespace TRLN_Communications
