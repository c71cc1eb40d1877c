/*
 * Talks to a video switcher over TCP, one request at a time, entirely on the send thread.
 * sendMessage queues a request and wakes that thread, which takes it, sends it and reads lines
 * until the reply comes, before it takes the next. When the queue stays empty beyond the idle
 * limit, the status delegate is asked for a poll. An overflowed queue, a failed send or a missing
 * reply goes through fail, which stops the threads and tells the delegate.
 */
#include "Controller/Communications/VOV/VOVClientCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/VOV/IIDKCommDelegate.h"
#include "Platform/IPv4Address.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace TRLN_Communications {

namespace {

// How much of the waiting data one look takes in.
constexpr std::size_t kPeekSize = 1000;
// The length of the command at the start of a request ("@GSW").
constexpr std::size_t kCommandLength = 4;

} // namespace

VOVClientCommunication::VOVClientCommunication(ICommunicationDelegate* delegate, IIDKCommDelegate* statusDelegate,
                                               Timing timing)
    : TCPCommunication(delegate), statusDelegate_(statusDelegate), timing_(timing)
{
}

VOVClientCommunication::~VOVClientCommunication()
{
    VOVClientCommunication::terminate();
}

void VOVClientCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    TCPCommunication::initialize(Platform::IPv4Address::toNetworkOrder(ipAddress), port);
    createThreadManager(kSendPeriodMs, kReceivePeriodMs, false);
    // Idle time counts from here, so the first poll is not due at once.
    lastSendTime_ = Clock::now();
}

bool VOVClientCommunication::receiveThread()
{
    // Replies are read on the send thread by awaitReply; reading here as well would take bytes
    // away from it.
    return true;
}

std::optional<std::chrono::milliseconds> VOVClientCommunication::sendPause(std::chrono::milliseconds period)
{
    // Requests still waiting keep the normal pace of one cycle per period.
    if (!requests_.empty())
        return period;
    // The poll is due once the idle time is strictly beyond the limit.
    const auto due = lastSendTime_ + timing_.idleLimit + std::chrono::milliseconds(1);
    // Rounded up so that the thread does not wake just before the poll is due, and held at zero
    // when it is overdue. With a limit of 5000 ms, 1200 ms after the last exchange, the pause is
    // 3801 ms.
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(due - Clock::now(), Clock::duration::zero()));
}

std::optional<std::chrono::milliseconds> VOVClientCommunication::receivePause(std::chrono::milliseconds)
{
    return std::nullopt;
}

void VOVClientCommunication::sendMessage(const std::string& key, const std::string& request, RequestRole role)
{
    // The send thread may be asleep until the next poll is due; without the wake-up the request
    // would wait that long.
    if (requests_.push({key, request, 0}, role))
        wakeSendThread();
}

std::size_t VOVClientCommunication::pendingCount() const
{
    return requests_.size();
}

bool VOVClientCommunication::sendThread()
{
    // An overflow ends the connection instead of sending what is left. The stop check keeps the
    // failure from being reported again once the threads are told to end.
    if (requests_.overflowed()) {
        if (!stopRequested())
            fail();
        return true;
    }
    std::optional<KeyedRequestQueue::Request> request = requests_.take();
    if (!request) {
        // Asking for a poll does not restart the idle time; only an exchange does.
        if (Clock::now() - lastSendTime_ > timing_.idleLimit && statusDelegate_ != nullptr)
            statusDelegate_->requestStatus();
        return true;
    }
    exchange(*request);
    // Set after the exchange, so the time spent waiting for the reply does not count as idle.
    lastSendTime_ = Clock::now();
    return true;
}

void VOVClientCommunication::exchange(const KeyedRequestQueue::Request& request)
{
    if (TCPCommunication::sendMessage(request.text.data(), request.text.size()) != request.text.size()) {
        fail();
        return;
    }
    // Waiting for a reply that never comes would run into the timeout and end the connection.
    if (statusDelegate_ != nullptr && statusDelegate_->isExceptionReply(request.key))
        return;
    if (delegate() == nullptr)
        return;
    // One deadline covers the whole reply: unrelated lines and partial reads use up the same time
    // and do not extend it.
    replyDeadline_ = Clock::now() + timing_.replyTimeout;
    awaitReply(request.text.substr(0, kCommandLength), request.key);
}

// Reads lines until the one that answers the request; every other line is
// dropped. Each line read is progress; a closed connection, a failure or
// the end of the reply time ends the connection.
void VOVClientCommunication::awaitReply(const std::string& prefix, const std::string& key)
{
    std::vector<char> line;
    for (;;) {
        const Platform::Socket::WaitResult ready = socket().waitReadable(replyTimeLeft());
        if (ready != Platform::Socket::WaitResult::Ready) {
            if (ready == Platform::Socket::WaitResult::TimedOut)
                noteSilence();
            fail();
            return;
        }
        const int length = receive(socket(), line);
        if (length <= 0) {
            fail();
            return;
        }
        const std::string_view text(line.data(), static_cast<std::size_t>(length));
        // The command may stand anywhere in the line, not just at its start. An "@ERR" line
        // answers whatever request is under way, and goes to the delegate under that request's
        // key.
        if (text.find(prefix) != std::string_view::npos || text.find("@ERR") != std::string_view::npos) {
            delegate()->dataReceived(line.data(), static_cast<std::size_t>(length), key);
            return;
        }
    }
}

// Reads one line, newline included, into line and returns its length, 0 when the peer has closed,
// or -1 on failure or timeout. It peeks first and takes only up to the newline, so the start of a
// following line stays in the socket for the next call.
int VOVClientCommunication::receive(Platform::Socket& socket, std::vector<char>& line)
{
    line.clear();
    std::array<char, kPeekSize> waiting;
    for (;;) {
        const ssize_t seen = socket.peek(waiting.data(), waiting.size());
        if (seen == 0)
            return 0;
        if (seen < 0) {
            if (!Platform::Socket::isWouldBlock(errno))
                return -1;
            const Platform::Socket::WaitResult ready = socket.waitReadable(replyTimeLeft());
            if (ready == Platform::Socket::WaitResult::TimedOut)
                noteSilence();
            if (ready != Platform::Socket::WaitResult::Ready)
                return -1;
            continue;
        }
        const auto* newline = static_cast<const char*>(std::memchr(waiting.data(), '\n', static_cast<std::size_t>(seen)));
        // With "@SSW,1\r\n@G" waiting, the newline is at index 7 and 8 bytes are taken. Without a
        // newline all that was seen is taken, and the loop goes on for the rest.
        const std::size_t take = newline ? static_cast<std::size_t>(newline - waiting.data()) + 1
                                         : static_cast<std::size_t>(seen);
        // Checked before the bytes are taken, so a peer that sends no newline cannot make the line
        // grow without bound.
        if (line.size() + take > kMaxLineLength)
            return -1;
        if (socket.receive(waiting.data(), take) != static_cast<ssize_t>(take))
            return -1;
        line.insert(line.end(), waiting.data(), waiting.data() + take);
        if (newline)
            return static_cast<int>(line.size());
    }
}

std::chrono::milliseconds VOVClientCommunication::replyTimeLeft() const
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(replyDeadline_ - Clock::now());
    // Past the deadline this gives zero and not a negative wait, which would mean no limit.
    return std::max(left, std::chrono::milliseconds(0));
}

void VOVClientCommunication::fail()
{
    // stopThreads does not join, so it may be called from the send thread itself. It comes first,
    // so that the delegate is told once the threads are already due to end.
    stopThreads();
    if (delegate() != nullptr)
        delegate()->failedToReceive();
}

} // namespace TRLN_Communications
