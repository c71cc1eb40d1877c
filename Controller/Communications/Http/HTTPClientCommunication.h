#pragma once

#include "Controller/Communications/Transport/TCPCommunication.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace TRLN_Communications {

// The TCP transport of the HTTP devices: reads one complete HTTP/1.1
// response (status line, header fields and the body the header announces)
// into one buffer. The subclasses own the threads and decide when a
// connection opens and closes.
//
// A response is framed by Boost.Beast's parser, never by hand: header
// names match in any case and order, the body is taken by Content-Length
// (or chunked coding). A response without either is the header alone. The
// limits below end the exchange with a failure; nothing the peer announces
// is allocated before it has been checked against them.
class HTTPClientCommunication : public TCPCommunication
{
public:
    // The longest header accepted, its closing blank line included.
    static constexpr std::size_t kHeaderLimit = 999;
    // The body limit until setBodyLimit changes it.
    static constexpr std::size_t kDefaultBodyLimit = 1024 * 1024;
    // Once a response has begun, how long it may make no progress.
    static constexpr std::chrono::milliseconds kStallLimit{2000};
    // How long one exchange may take in all, from its request to the last
    // byte of its response, however steadily the bytes trickle in.
    static constexpr std::chrono::milliseconds kDefaultExchangeTimeLimit{10000};

    explicit HTTPClientCommunication(ICommunicationDelegate* delegate);
    ~HTTPClientCommunication() override;

    // Reads one response from the connected socket into message: the header
    // bytes followed by the body bytes, exactly as they came. Bytes after
    // the response stay in the socket. Returns the length, or -1 when the
    // peer closed the connection or failed, the response broke the HTTP
    // grammar or a limit, stalled for kStallLimit, was not complete by the
    // exchange's deadline, or the threads were told to stop meanwhile.
    int receive(Platform::Socket& socket, std::vector<char>& message) override;

    // Whether the last receive failed on a response that came but broke
    // the HTTP grammar (a garbled status line, header field, length or
    // chunk) or the header or body limit, rather than because none came in
    // time or the connection ended. The answer was there, only unusable.
    bool answerWasBroken() const { return answerBroken_; }

    // The largest body the next responses may carry.
    void setBodyLimit(std::size_t limit);
    std::size_t bodyLimit() const;
    // The overall limit of the next exchanges.
    void setExchangeTimeLimit(std::chrono::milliseconds limit);

protected:
    // Starts the clock of one exchange just before its request goes out: its
    // response must be complete within the exchange time limit from now. A
    // response read without this counts from the start of the read. Forgets
    // whether the last answer was broken.
    void beginExchange();

private:
    using Clock = std::chrono::steady_clock;

    std::size_t bodyLimit_ = kDefaultBodyLimit;
    std::chrono::milliseconds exchangeTimeLimit_ = kDefaultExchangeTimeLimit;
    std::optional<Clock::time_point> exchangeDeadline_;
    bool answerBroken_ = false;
};

} // namespace TRLN_Communications
