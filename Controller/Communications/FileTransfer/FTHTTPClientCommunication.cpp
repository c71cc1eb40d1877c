/*
 * Reads the peer's answers to one upload on the receive thread and reports silence, a closed
 * connection or a socket error to the delegate as a failure. Each pass of receiveThread waits for
 * a limited time, peeks at what has come and then lets the inherited receive frame the answer. The
 * response deadline may be armed or cleared while a pass is waiting, so it is kept as one atomic
 * tick count.
 */
#include "Controller/Communications/FileTransfer/FTHTTPClientCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Platform/IPv4Address.h"

#include <algorithm>
#include <array>

namespace TRLN_Communications {

namespace {

constexpr std::int32_t kSendPeriodMs = 10000;
constexpr std::int32_t kReceivePeriodMs = 10;
constexpr std::chrono::milliseconds kReceiveWait{1000};

} // namespace

FTHTTPClientCommunication::FTHTTPClientCommunication(ICommunicationDelegate* delegate)
    : HTTPClientCommunication(delegate)
{
    setBodyLimit(kResponseBodyLimit);
}

FTHTTPClientCommunication::~FTHTTPClientCommunication()
{
    // Called here because receiveThread uses deadline_ and buffer_, which no longer exist once
    // this destructor has finished.
    terminate();
}

void FTHTTPClientCommunication::initialize(std::uint32_t address, std::uint16_t port)
{
    TCPCommunication::initialize(Platform::IPv4Address::toNetworkOrder(address), port);
    createThreadManager(kSendPeriodMs, kReceivePeriodMs, false);
}

bool FTHTTPClientCommunication::sendThread()
{
    return true;
}

bool FTHTTPClientCommunication::receiveThread()
{
    if (delegate() == nullptr)
        return true;
    switch (socket().waitReadable(waitTime())) {
    case Platform::Socket::WaitResult::TimedOut:
        return deadlinePassed() ? fail() : true;
    case Platform::Socket::WaitResult::Failed:
        return fail();
    case Platform::Socket::WaitResult::Ready:
        break;
    }
    // What is waiting, kept in case it is no HTTP answer at all: the peer's
    // words are then handed on as they are, for the delegate to refuse.
    std::array<char, kUnreadableAnswerLimit> start{};
    // Peeking leaves the bytes in the socket, so receive below still reads the answer from its
    // start. A readable socket that yields no bytes has been closed by the peer or has failed.
    const ssize_t waiting = socket().peek(start.data(), start.size());
    if (waiting <= 0)
        return fail();
    const int length = receive(socket(), buffer_);
    if (length >= 0)
        delegate()->dataReceived(buffer_.data(), static_cast<std::size_t>(length));
    else
        delegate()->dataReceived(start.data(), static_cast<std::size_t>(waiting));
    return true;
}

// At most one second, and no longer than the armed deadline.
std::chrono::milliseconds FTHTTPClientCommunication::waitTime() const
{
    // Read once, so that the test for 0 and the calculation use the same value even if the
    // deadline is cleared in between.
    const Clock::rep deadline = deadline_;
    if (deadline == 0)
        return kReceiveWait;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Clock::time_point(Clock::duration(deadline)) - Clock::now());
    // With 2500 ms left the waits are 1000, 1000 and about 500 ms. The lower bound keeps a
    // deadline that has just passed from giving a zero or negative wait.
    return std::clamp(left, std::chrono::milliseconds(1), kReceiveWait);
}

void FTHTTPClientCommunication::armResponseDeadline(std::chrono::milliseconds limit)
{
    deadline_ = (Clock::now() + limit).time_since_epoch().count();
}

void FTHTTPClientCommunication::clearResponseDeadline()
{
    deadline_ = 0;
}

bool FTHTTPClientCommunication::deadlinePassed() const
{
    const Clock::rep deadline = deadline_;
    return deadline != 0 && Clock::now().time_since_epoch().count() >= deadline;
}

bool FTHTTPClientCommunication::fail()
{
    stopThreads();
    delegate()->failedToReceive();
    return false;
}

} // namespace TRLN_Communications
