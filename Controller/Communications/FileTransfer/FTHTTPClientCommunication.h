#pragma once

#include "Controller/Communications/Http/HTTPClientCommunication.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace TRLN_Communications {

// The connection of one upload. Its receive thread reads the peer's
// responses one by one (Boost.Beast frames them; header and body bounded)
// and hands each to the delegate; bytes that are no HTTP response (or break
// off) are handed on as they came, so that the delegate refuses them. Its
// send thread does nothing.
//
// The peer must answer in time: once a response deadline is armed and
// passes without a byte, and when the connection closes or fails, the
// delegate hears failedToReceive once and both threads stop.
class FTHTTPClientCommunication : public HTTPClientCommunication
{
public:
    // The largest response body taken (the answers carry none).
    static constexpr std::size_t kResponseBodyLimit = 64 * 1024;
    // How much of an answer that is no HTTP response is handed on.
    static constexpr std::size_t kUnreadableAnswerLimit = 1024;

    explicit FTHTTPClientCommunication(ICommunicationDelegate* delegate);
    ~FTHTTPClientCommunication() override;

    // The peer: address in host byte order and port; creates the thread
    // manager (send period 10000 ms, receive period 10 ms).
    void initialize(std::uint32_t address, std::uint16_t port) override;

    bool sendThread() override;
    bool receiveThread() override;

    // From now on the peer must send something within `limit`.
    void armResponseDeadline(std::chrono::milliseconds limit);
    // The peer may stay silent (after its final answer).
    void clearResponseDeadline();

private:
    using Clock = std::chrono::steady_clock;

    bool deadlinePassed() const;
    std::chrono::milliseconds waitTime() const;
    bool fail();

    // Clock ticks of the deadline; 0 while none is armed.
    std::atomic<Clock::rep> deadline_{0};
    // Used by the receive thread only.
    std::vector<char> buffer_;
};

} // namespace TRLN_Communications
