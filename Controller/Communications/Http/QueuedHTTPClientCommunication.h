#pragma once

#include "Controller/Communications/Http/HTTPClientCommunication.h"
#include "Controller/Communications/Http/KeyedRequestQueue.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The common part of the receivers' transports: a queue of requests keyed
// by the address their replies belong to, worked off by the send thread one
// exchange at a time (the receive thread has nothing to do), and the hand-
// over of each reply to the device. A failed exchange stops both threads
// and is reported once: the transport is of no further use. So does a
// queue that overflowed (KeyedRequestQueue), at the send thread's next
// pass. An answer that came but is broken (answerWasBroken) is no failed
// exchange: the device gets it as an empty reply, an answer that gives
// nothing, and counts it as it counts any other that does not read.
class QueuedHTTPClientCommunication : public HTTPClientCommunication
{
public:
    static constexpr std::int32_t kSendPeriodMs = 10;
    static constexpr std::int32_t kReceivePeriodMs = 1000;
    // How long a reply may take to begin.
    static constexpr int kReplyTimeoutSeconds = 2;

    explicit QueuedHTTPClientCommunication(ICommunicationDelegate* delegate);
    ~QueuedHTTPClientCommunication() override;

    // Does nothing: replies are read by the send thread.
    bool receiveThread() override;
    // With no request queued the send thread sleeps until one is queued or
    // the next status poll is due; the receive thread sleeps.
    std::optional<std::chrono::milliseconds> sendPause(std::chrono::milliseconds period) override;
    std::optional<std::chrono::milliseconds> receivePause(std::chrono::milliseconds period) override;
    // ipAddress in host byte order. Creates the thread manager on the first
    // call; no network activity.
    void initialize(std::uint32_t ipAddress, std::uint16_t port) override;

    std::size_t pendingCount() const;

protected:
    // When the send thread next asks its device for a status poll, if ever;
    // asked on the send thread. None (the default): only a queued request
    // is due.
    virtual std::optional<std::chrono::steady_clock::time_point> nextStatusPoll() const;
    // Queues a request as its role says (KeyedRequestQueue) and wakes the
    // send thread.
    void queueRequest(const std::string& key, const std::string& text, std::size_t bodyLimit, RequestRole role);
    std::optional<KeyedRequestQueue::Request> takeRequest();
    // On the send thread: when the queue overflowed, fails the transport
    // (once) and returns true; the pass then does nothing more.
    bool failIfOverflowed();
    // Hands a reply of that length to the device; when none came (a
    // negative length), an empty reply for a broken answer, or fails.
    void handUp(int length, const std::vector<char>& reply, const std::string& key);
    void fail();

private:
    KeyedRequestQueue requests_;
};

} // namespace TRLN_Communications
