#pragma once

#include "Controller/Communications/Http/KeyedRequestQueue.h"
#include "Controller/Communications/Transport/TCPCommunication.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

class IIDKCommDelegate;

// The waits of a VOV transport.
struct VOVTiming
{
    // Idle time after which a status poll is asked for.
    std::chrono::milliseconds idleLimit{10000};
    // How long the reply to a request may take, from its send.
    std::chrono::milliseconds replyTimeout{5000};
};

// The transport of a video switcher: one TCP connection on which queued
// requests go out strictly one at a time. The send thread sends a request
// and reads on the same thread until the line that answers it comes (a
// line holding the request's command or "@ERR"); lines that answer nothing
// are dropped. A request the switcher does not answer (see
// IIDKCommDelegate::isExceptionReply) is followed at once by the next. When
// nothing was sent for the idle limit, the transport asks its switcher for
// a status poll. The receive thread has nothing to do.
//
// A request that cannot be sent, a reply that does not come within the
// reply time-out, a line longer than kMaxLineLength, a connection the
// switcher closes or that fails, and a queue that overflowed
// (KeyedRequestQueue) all end the connection: the transport stops its
// threads and reports failedToReceive once. Queued requests are not sent
// after that.
class VOVClientCommunication : public TCPCommunication
{
public:
    static constexpr std::uint16_t kPort = 1100;
    static constexpr std::int32_t kSendPeriodMs = 10;
    static constexpr std::int32_t kReceivePeriodMs = 1000;
    // The longest line either way, line end included: a reply line that
    // grows longer ends the connection, and the switcher repeats a request
    // in its reply, so that a request line longer is never sent.
    static constexpr std::size_t kMaxLineLength = 4096;

    using Timing = VOVTiming;

    VOVClientCommunication(ICommunicationDelegate* delegate, IIDKCommDelegate* statusDelegate,
                           Timing timing = Timing());
    ~VOVClientCommunication() override;

    // Sends at most one queued request and waits for its reply, or asks for
    // a status poll.
    bool sendThread() override;
    // Does nothing: replies are read by the send thread.
    bool receiveThread() override;
    // With no request queued the send thread sleeps until one is queued or
    // the idle limit calls for the status poll; the receive thread sleeps.
    std::optional<std::chrono::milliseconds> sendPause(std::chrono::milliseconds period) override;
    std::optional<std::chrono::milliseconds> receivePause(std::chrono::milliseconds period) override;
    // ipAddress in host byte order. Creates the thread manager on the first
    // call; no network activity.
    void initialize(std::uint32_t ipAddress, std::uint16_t port) override;
    // Reads one line into `line`, up to and including its LF, taking no byte
    // after it from the socket. Returns its length; 0 when the switcher
    // closed the connection before a line end; -1 when the socket failed,
    // the reply time ran out or the line grew beyond kMaxLineLength.
    int receive(Platform::Socket& socket, std::vector<char>& line) override;

    // Queues a request line under the key of its reply as its role says
    // (KeyedRequestQueue: a read whose line waits already is dropped) and
    // wakes the send thread. Safe from any thread.
    void sendMessage(const std::string& key, const std::string& request, RequestRole role = RequestRole::Read);
    using TCPCommunication::sendMessage;

    std::size_t pendingCount() const;

private:
    using Clock = std::chrono::steady_clock;

    void exchange(const KeyedRequestQueue::Request& request);
    void awaitReply(const std::string& prefix, const std::string& key);
    std::chrono::milliseconds replyTimeLeft() const;
    void fail();

    IIDKCommDelegate* statusDelegate_;
    const Timing timing_;
    KeyedRequestQueue requests_;
    // Both only used on the send thread (and by initialize before it runs).
    Clock::time_point lastSendTime_;
    Clock::time_point replyDeadline_;
};

} // namespace TRLN_Communications
