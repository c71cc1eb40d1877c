#include "Controller/Communications/Http/HTTPClientCommunication.h"

#include "Controller/Communications/Http/HTTPResponseFramer.h"

#include <boost/beast/http/error.hpp>

#include <array>
#include <cerrno>
#include <thread>

#include <sys/socket.h>

namespace TRLN_Communications {

namespace {

namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;
using Platform::Socket;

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

int HTTPClientCommunication::receive(Socket& socket, std::vector<char>& message)
{
    message.clear();
    HTTPResponseFramer framer;
    framer.eager(false);
    framer.header_limit(static_cast<std::uint32_t>(kHeaderLimit));
    framer.body_limit(bodyLimit_);

    std::array<char, 64 * 1024> window;
    auto stallDeadline = Clock::now() + kStallLimit;
    std::size_t waiting = 0; // bytes seen waiting in the socket the parser could not use yet
    while (!framer.is_done() && !framer.endsWithHeader()) {
        // Peek first and take out only what the parser used, so bytes of
        // a following response stay in the socket.
        const ssize_t peeked = socket.peek(window.data(), window.size());
        if (peeked == 0)
            return -1; // closed before the response was complete
        if (peeked < 0) {
            if (!Socket::isWouldBlock(errno))
                return -1;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(stallDeadline - Clock::now());
            if (left.count() <= 0 || socket.waitReadable(left) != Socket::WaitResult::Ready)
                return -1;
            continue;
        }
        boost::beast::error_code error;
        const std::size_t used = framer.put(boost::asio::buffer(window.data(), static_cast<std::size_t>(peeked)), error);
        if (error && error != http::error::need_more)
            return -1;
        if (used > 0) {
            // The first bytes the parser takes are the whole header.
            if (message.empty() && used > kHeaderLimit)
                return -1;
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
        if (Clock::now() >= stallDeadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return static_cast<int>(message.size());
}

} // namespace TRLN_Communications
