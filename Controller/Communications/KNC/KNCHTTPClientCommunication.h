#pragma once

#include "Controller/Communications/Http/QueuedHTTPClientCommunication.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace TRLN_Communications {

class IKNCHttpCommDelegate;

// The transport of one KNC receiver: every queued request goes out on a
// fresh TCP connection (connect within one second, reply begun within
// kReplyTimeoutSeconds and complete within the exchange time limit from
// the request), which is closed after the reply. When no request
// was taken for longer than kPollInterval the send thread asks the device
// for its status query.
//
// A connection that cannot be made, a request that cannot be sent, a
// reply that does not come and a queue that overflowed end the transport:
// it stops its own threads and reports failedToReceive once. A reply that
// comes broken or exceeds the body limit goes to the device as an empty
// reply, one that does not read; its connection is closed as any other.
class KNCHTTPClientCommunication : public QueuedHTTPClientCommunication
{
public:
    static constexpr std::uint16_t kPort = 50100;
    static constexpr std::chrono::milliseconds kPollInterval{10000};

    KNCHTTPClientCommunication(ICommunicationDelegate* delegate, IKNCHttpCommDelegate* statusDelegate);
    ~KNCHTTPClientCommunication() override;

    bool sendThread() override;
    // Also wakes an exchange in progress on its own connection.
    void terminate() override;

    // Queues a request under its address key as its role says
    // (KeyedRequestQueue): a read whose text waits already is dropped.
    void sendMessage(const std::string& key, const std::string& request, RequestRole role = RequestRole::Read);
    using HTTPClientCommunication::sendMessage;

protected:
    // kPollInterval after the last exchange (strictly beyond it).
    std::optional<std::chrono::steady_clock::time_point> nextStatusPoll() const override;

private:
    using Clock = std::chrono::steady_clock;

    void exchange(const KeyedRequestQueue::Request& request);
    bool openExchangeConnection(Platform::Socket& connection);
    void closeExchangeConnection(Platform::Socket& connection);

    IKNCHttpCommDelegate* statusDelegate_;
    std::optional<Clock::time_point> lastSendTime_;
    // The descriptor of the exchange in progress, for terminate to shut
    // down; -1 between exchanges.
    std::mutex exchangeLock_;
    int exchangeHandle_ = -1;
    bool closing_ = false;
};

} // namespace TRLN_Communications
