#pragma once

#include "Controller/Communications/Http/QueuedHTTPClientCommunication.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace TRLN_Communications {

class IKXCHttpCommDelegate;

// The transport of one KXC receiver: one persistent TCP connection, on
// which queued requests go out strictly one at a time, each answered within
// kReplyTimeoutSeconds and complete within the exchange time limit from
// its request. Each reply goes to the device together with the
// address key of its request. When the queue has stayed empty for more
// than kPollInterval, the send thread asks the device for a status cycle.
//
// A request that cannot be sent, or a reply that does not come or ends
// with the connection, ends the transport: it stops its own threads and
// reports failedToReceive once. Queued requests are never sent after that.
// So does a queue that overflowed. A reply that comes broken or exceeds its
// body limit goes to the device as an empty reply (one that does not read),
// and the connection is made anew, since the rest of that reply may still
// be on its way; a new connection that cannot be made ends the transport.
class KXCHTTPClientCommunication : public QueuedHTTPClientCommunication
{
public:
    static constexpr std::uint16_t kPort = 80;
    static constexpr std::chrono::milliseconds kPollInterval{250};

    KXCHTTPClientCommunication(ICommunicationDelegate* delegate, IKXCHttpCommDelegate* statusDelegate);
    ~KXCHTTPClientCommunication() override;

    // Sends at most one queued request and waits for its reply, or asks for
    // a status cycle.
    bool sendThread() override;
    void initialize(std::uint32_t ipAddress, std::uint16_t port) override;

    // Queues a request (a complete request text) under the address key of
    // its reply as its role says (KeyedRequestQueue): a read whose text
    // is already waiting is dropped. bodyLimit bounds the body of the reply.
    // Always 0. Safe from any thread.
    int sendMessage(const std::string& key, const std::string& request,
                    std::size_t bodyLimit = kDefaultBodyLimit, RequestRole role = RequestRole::Read);
    using HTTPClientCommunication::sendMessage;

protected:
    // kPollInterval after the last exchange (strictly beyond it).
    std::optional<std::chrono::steady_clock::time_point> nextStatusPoll() const override;

private:
    using Clock = std::chrono::steady_clock;

    void exchange(const KeyedRequestQueue::Request& request);
    bool reopenConnection();

    IKXCHttpCommDelegate* statusDelegate_;
    Clock::time_point lastExchangeTime_;
};

} // namespace TRLN_Communications
