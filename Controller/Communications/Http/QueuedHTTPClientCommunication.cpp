/*
 * Holds the requests for the send thread and decides how long that thread may sleep.
 * queueRequest() fills the queue and wakes the thread; takeRequest(), failIfOverflowed() and
 * handUp() are the steps offered to a derived class for its pass. Failures end in fail(), which
 * stops the threads and tells the delegate.
 */
#include "Controller/Communications/Http/QueuedHTTPClientCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Platform/IPv4Address.h"

#include <algorithm>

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

std::optional<std::chrono::milliseconds> QueuedHTTPClientCommunication::sendPause(std::chrono::milliseconds period)
{
    // Waiting requests keep the normal period; only with an empty queue does the next status poll
    // set the pause.
    if (!requests_.empty())
        return period;
    const std::optional<std::chrono::steady_clock::time_point> due = nextStatusPoll();
    if (!due)
        return std::nullopt;
    const auto left = *due - std::chrono::steady_clock::now();
    // Rounds up, so a poll due in 0.4 ms gives a pause of 1 ms and not 0, which would start a pass
    // too early. A due time already past gives zero.
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(left, std::chrono::steady_clock::duration::zero()));
}

std::optional<std::chrono::milliseconds> QueuedHTTPClientCommunication::receivePause(std::chrono::milliseconds)
{
    return std::nullopt;
}

std::optional<std::chrono::steady_clock::time_point> QueuedHTTPClientCommunication::nextStatusPoll() const
{
    return std::nullopt;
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
                                                 std::size_t bodyLimit, RequestRole role)
{
    // A refused push leaves nothing new to do, so the thread is not woken for it.
    if (requests_.push({key, text, bodyLimit}, role))
        wakeSendThread();
}

std::optional<KeyedRequestQueue::Request> QueuedHTTPClientCommunication::takeRequest()
{
    return requests_.take();
}

bool QueuedHTTPClientCommunication::failIfOverflowed()
{
    if (!requests_.overflowed())
        return false;
    // A stop already requested suppresses the report, but the pass is still told to end.
    if (!stopRequested())
        fail();
    return true;
}

void QueuedHTTPClientCommunication::handUp(int length, const std::vector<char>& reply, const std::string& key)
{
    // With length -1 a broken answer goes up as "" and 0 under its key, and any other missing
    // reply fails the transport. The delegate is therefore never given a negative length.
    const bool broken = length <= 0 && answerWasBroken();
    if (length <= 0 && !broken)
        fail();
    else if (delegate() != nullptr)
        delegate()->dataReceived(broken ? "" : reply.data(), broken ? 0 : static_cast<std::size_t>(length), key);
}

void QueuedHTTPClientCommunication::fail()
{
    stopThreads();
    if (delegate() != nullptr)
        delegate()->failedToReceive();
}

} // namespace TRLN_Communications
