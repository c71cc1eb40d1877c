#include "Controller/Communications/KNC/KNCHTTPClientCommunication.h"

#include "Controller/Communications/KNC/IKNCHttpCommDelegate.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Platform/IPv4Address.h"

#include <sys/socket.h>

namespace TRLN_Communications {

using Platform::Socket;

KNCHTTPClientCommunication::KNCHTTPClientCommunication(ICommunicationDelegate* delegate,
                                                       IKNCHttpCommDelegate* statusDelegate)
    : HTTPClientCommunication(delegate)
    , statusDelegate_(statusDelegate)
{
}

KNCHTTPClientCommunication::~KNCHTTPClientCommunication()
{
    KNCHTTPClientCommunication::terminate();
}

void KNCHTTPClientCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    TCPCommunication::initialize(Platform::IPv4Address::toNetworkOrder(ipAddress), port);
    createThreadManager(kSendPeriodMs, kReceivePeriodMs, false);
}

void KNCHTTPClientCommunication::terminate()
{
    stopThreads();
    {
        std::lock_guard<std::mutex> guard(exchangeLock_);
        if (exchangeHandle_ >= 0)
            ::shutdown(exchangeHandle_, SHUT_RDWR);
    }
    HTTPClientCommunication::terminate();
}

void KNCHTTPClientCommunication::sendMessage(const std::string& key, const std::string& request)
{
    requestQueue_.push({key, request, kDefaultBodyLimit});
}

std::size_t KNCHTTPClientCommunication::pendingCount() const
{
    return requestQueue_.size();
}

bool KNCHTTPClientCommunication::sendThread()
{
    std::optional<KeyedRequestQueue::Request> request = requestQueue_.take();
    if (!request) {
        const bool idle = !lastSendTime_ || Clock::now() - *lastSendTime_ > kPollInterval;
        if (idle && statusDelegate_ != nullptr)
            statusDelegate_->requestStatus();
        return true;
    }
    exchange(*request);
    lastSendTime_ = Clock::now();
    return true;
}

bool KNCHTTPClientCommunication::receiveThread()
{
    return true;
}

void KNCHTTPClientCommunication::exchange(const KeyedRequestQueue::Request& request)
{
    Socket connection;
    std::vector<char> reply;
    int length = -1;
    if (openExchangeConnection(connection)
        && sendMessage(connection, request.text.data(), request.text.size()) == request.text.size()
        && connection.waitReadable(std::chrono::seconds(kReplyTimeoutSeconds)) == Socket::WaitResult::Ready)
        length = receive(connection, reply);
    closeExchangeConnection(connection);
    if (length <= 0)
        fail();
    else if (delegate() != nullptr)
        delegate()->dataReceived(reply.data(), static_cast<std::size_t>(length), request.key);
}

bool KNCHTTPClientCommunication::openExchangeConnection(Socket& connection)
{
    connection = Socket::openTcp();
    if (!connection.isValid())
        return false;
    {
        std::lock_guard<std::mutex> guard(exchangeLock_);
        exchangeHandle_ = connection.handle();
    }
    return connection.connect(peerAddress(), kConnectTimeout);
}

void KNCHTTPClientCommunication::closeExchangeConnection(Socket& connection)
{
    std::lock_guard<std::mutex> guard(exchangeLock_);
    exchangeHandle_ = -1;
    connection.close();
}

void KNCHTTPClientCommunication::fail()
{
    stopThreads();
    if (delegate() != nullptr)
        delegate()->failedToReceive();
}

} // namespace TRLN_Communications
