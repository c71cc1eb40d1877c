/*
 * Sends queued requests one at a time from the send thread, each over its own socket. sendThread
 * takes a request and exchange connects, sends, receives, closes and hands the result up; an empty
 * queue idle for long enough leads to a status query instead. terminate reaches a blocked exchange
 * through the handle kept under exchangeLock_.
 */
#include "Controller/Communications/KNC/KNCHTTPClientCommunication.h"

#include "Controller/Communications/KNC/IKNCHttpCommDelegate.h"

#include <sys/socket.h>

namespace TRLN_Communications {

using Platform::Socket;

KNCHTTPClientCommunication::KNCHTTPClientCommunication(ICommunicationDelegate* delegate,
                                                       IKNCHttpCommDelegate* statusDelegate)
    : QueuedHTTPClientCommunication(delegate)
    , statusDelegate_(statusDelegate)
{
}

KNCHTTPClientCommunication::~KNCHTTPClientCommunication()
{
    // sendThread uses this class's members, so the threads have to be stopped before those members
    // are destroyed.
    KNCHTTPClientCommunication::terminate();
}

void KNCHTTPClientCommunication::terminate()
{
    stopThreads();
    {
        std::lock_guard<std::mutex> guard(exchangeLock_);
        closing_ = true;
        // Shuts down without closing: a blocked connect or receive returns, while the descriptor
        // stays with the exchange's Socket, which closes it.
        if (exchangeHandle_ >= 0)
            ::shutdown(exchangeHandle_, SHUT_RDWR);
    }
    QueuedHTTPClientCommunication::terminate();
}

void KNCHTTPClientCommunication::sendMessage(const std::string& key, const std::string& request, RequestRole role)
{
    queueRequest(key, request, kDefaultBodyLimit, role);
}

std::optional<std::chrono::steady_clock::time_point> KNCHTTPClientCommunication::nextStatusPoll() const
{
    if (statusDelegate_ == nullptr)
        return std::nullopt;
    if (!lastSendTime_)
        return Clock::now();
    // sendThread tests for strictly more than the interval: a wake at exactly 10000 ms would find
    // nothing due, one at 10001 ms does.
    return *lastSendTime_ + kPollInterval + std::chrono::milliseconds(1);
}

bool KNCHTTPClientCommunication::sendThread()
{
    if (failIfOverflowed())
        return true;
    std::optional<KeyedRequestQueue::Request> request = takeRequest();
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

void KNCHTTPClientCommunication::exchange(const KeyedRequestQueue::Request& request)
{
    Socket connection;
    std::vector<char> reply;
    int length = -1;
    // receive waits for the reply's first byte within the stall limit (the
    // reply time-out) and for the whole reply within the exchange's limit.
    static_assert(kStallLimit == std::chrono::seconds(kReplyTimeoutSeconds));
    beginExchange();
    if (openExchangeConnection(connection)
        && sendMessage(connection, request.text.data(), request.text.size()) == request.text.size())
        length = receive(connection, reply);
    closeExchangeConnection(connection);
    handUp(length, reply, request.key);
}

bool KNCHTTPClientCommunication::openExchangeConnection(Socket& connection)
{
    connection = Socket::openTcp();
    if (!connection.isValid())
        return false;
    {
        // Testing closing_ and publishing the handle under one lock leaves no gap: either
        // terminate finds the handle or this finds closing_ set. The connect stays outside the
        // lock so that terminate need not wait for it.
        std::lock_guard<std::mutex> guard(exchangeLock_);
        if (closing_)
            return false; // no new connection once terminate has begun
        exchangeHandle_ = connection.handle();
    }
    return connection.connect(peerAddress(), kConnectTimeout);
}

void KNCHTTPClientCommunication::closeExchangeConnection(Socket& connection)
{
    // Clearing the handle and closing under one lock keeps terminate from shutting down a number
    // the system has since given to another socket.
    std::lock_guard<std::mutex> guard(exchangeLock_);
    exchangeHandle_ = -1;
    connection.close();
}

} // namespace TRLN_Communications
