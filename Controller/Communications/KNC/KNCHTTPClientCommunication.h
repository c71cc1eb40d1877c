#pragma once

#include "Controller/Communications/Http/HTTPClientCommunication.h"
#include "Controller/Communications/Http/KeyedRequestQueue.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace TRLN_Communications {

class IKNCHttpCommDelegate;

// The transport of one KNC receiver: every queued request goes out on a
// fresh TCP connection (connect within one second, reply within
// kReplyTimeoutSeconds), which is closed after the reply. When no request
// was taken for longer than kPollInterval the send thread asks the device
// for its status query.
//
// A connection that cannot be made, a request that cannot be sent and a
// reply that does not come or comes broken end the transport: it stops its
// own threads and reports failedToReceive once.
class KNCHTTPClientCommunication : public HTTPClientCommunication
{
public:
    static constexpr std::uint16_t kPort = 50100;
    static constexpr std::chrono::milliseconds kPollInterval{10000};
    static constexpr int kReplyTimeoutSeconds = 2;
    static constexpr std::int32_t kSendPeriodMs = 10;
    static constexpr std::int32_t kReceivePeriodMs = 1000;

    KNCHTTPClientCommunication(ICommunicationDelegate* delegate, IKNCHttpCommDelegate* statusDelegate);
    ~KNCHTTPClientCommunication() override;

    bool sendThread() override;
    bool receiveThread() override;

    // ipAddress in host byte order. Creates the thread manager on the
    // first call; no network activity.
    void initialize(std::uint32_t ipAddress, std::uint16_t port) override;
    // Also wakes an exchange in progress on its own connection.
    void terminate() override;

    // Queues a request under its address key unless the same text waits.
    void sendMessage(const std::string& key, const std::string& request);
    using HTTPClientCommunication::sendMessage;

    std::size_t pendingCount() const;

private:
    using Clock = std::chrono::steady_clock;

    void exchange(const KeyedRequestQueue::Request& request);
    bool openExchangeConnection(Platform::Socket& connection);
    void closeExchangeConnection(Platform::Socket& connection);
    void fail();

    KeyedRequestQueue requestQueue_;
    IKNCHttpCommDelegate* statusDelegate_;
    std::optional<Clock::time_point> lastSendTime_;
    // The descriptor of the exchange in progress, for terminate to shut
    // down; -1 between exchanges.
    std::mutex exchangeLock_;
    int exchangeHandle_ = -1;
};

} // namespace TRLN_Communications
