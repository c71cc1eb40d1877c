#include "Controller/Communications/Http/HTTPClientCommunication.h"

#include "Controller/Communications/Http/HTTPResponseFramer.h"

#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>

#include <sys/socket.h>

namespace TRLN_Communications {

namespace {

namespace http = boost::beast::http;
using Platform::Socket;

// The longest single wait, so that a stop is noticed soon even when no
// shutdown wakes the wait (an exchange on a connection of its own).
constexpr std::chrono::milliseconds kLongestWait{100};

} // namespace

HTTPClientCommunication::HTTPClientCommunication(ICommunicationDelegate* delegate)
    : TCPCommunication(delegate)
{
}

HTTPClientCommunication::~HTTPClientCommunication() = default;

void HTTPClientCommunication::setBodyLimit(std::size_t limit)
{
    bodyLimit_ = limit;
}

std::size_t HTTPClientCommunication::bodyLimit() const
{
    return bodyLimit_;
}

void HTTPClientCommunication::setExchangeTimeLimit(std::chrono::milliseconds limit)
{
    exchangeTimeLimit_ = limit;
}

void HTTPClientCommunication::beginExchange()
{
    exchangeDeadline_ = Clock::now() + exchangeTimeLimit_;
    answerBroken_ = false;
}

int HTTPClientCommunication::receive(Socket& socket, std::vector<char>& message)
{
    message.clear();
    answerBroken_ = false;
    HTTPResponseFramer framer;
    framer.eager(false);
    framer.header_limit(static_cast<std::uint32_t>(kHeaderLimit));
    framer.body_limit(bodyLimit_);

    std::array<char, 64 * 1024> window;
    // The stall limit restarts with each byte; the exchange's deadline does
    // not, so a peer trickling bytes cannot hold the exchange open.
    const Clock::time_point exchangeDeadline = exchangeDeadline_.value_or(Clock::now() + exchangeTimeLimit_);
    exchangeDeadline_.reset();
    auto stallDeadline = Clock::now() + kStallLimit;
    const auto deadline = [&] { return std::min(stallDeadline, exchangeDeadline); };
    std::size_t waiting = 0; // bytes seen waiting in the socket the parser could not use yet
    while (!framer.is_done() && !framer.endsWithHeader()) {
        if (stopRequested() || Clock::now() >= exchangeDeadline)
            return -1;
        // Peek first and take out only what the parser used, so bytes of
        // a following response stay in the socket.
        const ssize_t peeked = socket.peek(window.data(), window.size());
        if (peeked == 0)
            return -1; // closed before the response was complete
        if (peeked < 0) {
            if (!Socket::isWouldBlock(errno))
                return -1;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline() - Clock::now());
            if (left.count() <= 0)
                return -1;
            const Socket::WaitResult ready = socket.waitReadable(std::min(left, kLongestWait));
            if (ready != Socket::WaitResult::Ready && (ready != Socket::WaitResult::TimedOut || left <= kLongestWait))
                return -1;
            continue;
        }
        // The parser takes the header first, then as much of the body as
        // it may: both out of the one look, then out of the socket at once.
        std::size_t used = 0;
        while (used < static_cast<std::size_t>(peeked) && !framer.is_done() && !framer.endsWithHeader()) {
            boost::beast::error_code error;
            const std::size_t taken =
                framer.put(boost::asio::buffer(window.data() + used, static_cast<std::size_t>(peeked) - used), error);
            // The first bytes the parser takes are the whole header.
            answerBroken_ =
                (error && error != http::error::need_more) || (message.empty() && used == 0 && taken > kHeaderLimit);
            if (answerBroken_)
                return -1;
            if (taken == 0)
                break;
            used += taken;
        }
        if (used > 0) {
            if (socket.receive(window.data(), used, MSG_DONTWAIT) != static_cast<ssize_t>(used))
                return -1;
            message.insert(message.end(), window.data(), window.data() + used);
            stallDeadline = Clock::now() + kStallLimit;
            waiting = 0;
            continue;
        }
        // The parser needs more than is waiting: a header or chunk line
        // still arriving. Poll for it until the response stalls.
        if (static_cast<std::size_t>(peeked) > waiting) {
            waiting = static_cast<std::size_t>(peeked);
            stallDeadline = Clock::now() + kStallLimit;
        }
        if (Clock::now() >= deadline())
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return static_cast<int>(message.size());
}

} // namespace TRLN_Communications
