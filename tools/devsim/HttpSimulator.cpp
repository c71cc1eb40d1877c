#include "tools/devsim/HttpSimulator.h"

#include "tools/devsim/KncReceiverResponder.h"
#include "tools/devsim/KxcReceiverResponder.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <iostream>
#include <sstream>

namespace devsim {

namespace {

namespace http = boost::beast::http;

constexpr std::uint32_t kHeaderLimit = 8 * 1024;
constexpr std::uint64_t kRequestBodyLimit = 64 * 1024;
constexpr std::size_t kFillerChunk = 64 * 1024;

std::unique_ptr<HttpResponder> makeResponder(const SimulatorOptions& options)
{
    if (options.protocol == SimulatorProtocol::Knc)
        return std::make_unique<KncReceiverResponder>();
    return std::make_unique<KxcReceiverResponder>(options.productName, options.receiverZones,
                                                  options.albumArtBytes);
}

std::string logLine(const http::request<http::string_body>& request)
{
    std::string line = std::string(request.method_string()) + " " + std::string(request.target());
    if (!request.body().empty())
        line += " Host=" + std::string(request[http::field::host]) + " " + request.body();
    return line;
}

} // namespace

HttpSimulator::HttpSimulator(Options options)
    : HttpSimulator(std::move(options), nullptr)
{
}

HttpSimulator::HttpSimulator(Options options, std::unique_ptr<HttpResponder> responder)
    : options_(std::move(options))
    , responder_(std::move(responder))
{
}

HttpSimulator::~HttpSimulator()
{
    stop();
}

bool HttpSimulator::start()
{
    if (running()) {
        lastError_ = "the simulator already runs";
        return false;
    }
    if (!listener_.open(options_.address, options_.port, options_.fault != FaultMode::Refuse, lastError_))
        return false;
    if (!mailbox_.open()) {
        lastError_ = "cannot create the wake-up pipe";
        listener_.close();
        return false;
    }
    if (!responder_)
        responder_ = makeResponder(options_);
    port_ = listener_.port();
    acceptThread_ = std::thread(&HttpSimulator::runAcceptThread, this);
    lastError_.clear();
    return true;
}

void HttpSimulator::stop()
{
    if (!running())
        return;
    mailbox_.requestStop();
    acceptThread_.join();
    std::list<Connection> connections;
    {
        std::lock_guard<std::mutex> lock(connectionsLock_);
        connections.swap(connections_);
    }
    for (Connection& connection : connections)
        connection.thread.join();
    listener_.close();
    mailbox_.close();
    log_.setClientCount(0);
}

bool HttpSimulator::running() const
{
    return acceptThread_.joinable();
}

const std::string& HttpSimulator::lastError() const
{
    return lastError_;
}

const HttpSimulator::Options& HttpSimulator::options() const
{
    return options_;
}

std::uint16_t HttpSimulator::port() const
{
    return port_;
}

std::vector<std::string> HttpSimulator::receivedLines() const
{
    return log_.lines();
}

bool HttpSimulator::waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const
{
    return log_.waitForLine(prefix, timeout);
}

std::size_t HttpSimulator::clientCount() const
{
    return log_.clientCount();
}

std::size_t HttpSimulator::acceptedCount() const
{
    std::lock_guard<std::mutex> lock(connectionsLock_);
    return accepted_;
}

void HttpSimulator::runAcceptThread()
{
    const bool listening = listener_.listening();
    while (!mailbox_.stopRequested()) {
        std::array<pollfd, 2> fds{{{mailbox_.readFd(), POLLIN, 0}, {listening ? listener_.fd() : -1, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR)
            break;
        reapFinished();
        if (mailbox_.stopRequested() || !(fds[1].revents & POLLIN))
            continue;
        const int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (options_.fault == FaultMode::CloseOnAccept) {
            ::close(fd);
            continue;
        }
        std::lock_guard<std::mutex> lock(connectionsLock_);
        ++accepted_;
        connections_.emplace_back();
        Connection& connection = connections_.back();
        connection.fd = fd;
        connection.thread = std::thread(&HttpSimulator::serve, this, std::ref(connection));
    }
}

// Nothing may escape the thread; the connection ends with it.
void HttpSimulator::serve(Connection& connection)
{
    updateClientCount();
    try {
        serveRequests(connection.fd);
    } catch (const std::exception& error) {
        std::cerr << "devsim: connection ended: " << error.what() << '\n';
    }
    {
        std::lock_guard<std::mutex> lock(connectionsLock_);
        ::close(connection.fd);
        connection.fd = -1;
        connection.finished = true;
    }
    updateClientCount();
}

// Serves requests until the client closes, a request breaks the grammar,
// a fault ends the connection or the simulator stops.
bool HttpSimulator::serveRequests(int fd)
{
    std::string pending;
    std::array<char, 16 * 1024> chunk;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(kHeaderLimit);
        parser.body_limit(kRequestBodyLimit);
        parser.eager(true);
        while (!parser.is_done()) {
            if (!pending.empty()) {
                boost::beast::error_code error;
                const std::size_t used = parser.put(boost::asio::buffer(pending), error);
                pending.erase(0, used);
                if (error && error != http::error::need_more)
                    return false;
                if (parser.is_done() || (used > 0 && !pending.empty()))
                    continue;
            }
            if (!waitReadable(fd))
                return false;
            const ssize_t got = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (got <= 0)
                return false;
            pending.append(chunk.data(), static_cast<std::size_t>(got));
        }
        const http::request<http::string_body>& request = parser.get();
        log_.recordLine(logLine(request));
        const HttpResponder::Answer answer =
            responder_->answer(std::string(request.method_string()), std::string(request.target()), request.body());
        if (!respond(fd, answer))
            return false;
    }
}

// Writes the answer as the fault mode shapes it; false when the connection
// is to close.
bool HttpSimulator::respond(int fd, const HttpResponder::Answer& answer)
{
    if (options_.fault == FaultMode::Silence)
        return true;
    if (options_.fault == FaultMode::Slow && !pause(options_.slowDelay))
        return false;
    std::uint64_t announced = answer.body.size();
    if (options_.fault == FaultMode::Oversized)
        announced = kOversizedLength;
    else if (options_.fault == FaultMode::WrongLength)
        announced += kMissingBodyBytes;
    http::response_header<> header;
    header.version(11);
    header.result(answer.status);
    header.set(http::field::content_type, answer.contentType);
    header.set(http::field::content_length, std::to_string(announced));
    std::ostringstream text;
    text << header;
    const std::string head = text.str();
    switch (options_.fault) {
    case FaultMode::Oversized: {
        const std::string filler(kFillerChunk, 'x');
        if (!sendAll(fd, head))
            return false;
        while (sendAll(fd, filler)) {
        }
        return false;
    }
    case FaultMode::CloseMidBody:
        sendAll(fd, head + answer.body.substr(0, answer.body.size() / 2));
        return false;
    default:
        return sendAll(fd, head + answer.body);
    }
}

// Waits until the connection has data or was closed; false when the
// simulator stops.
bool HttpSimulator::waitReadable(int fd)
{
    std::array<pollfd, 2> fds{{{mailbox_.readFd(), POLLIN, 0}, {fd, POLLIN, 0}}};
    while (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return !mailbox_.stopRequested() && fds[1].revents != 0;
}

// Sleeps, but wakes when the simulator stops; false then.
bool HttpSimulator::pause(std::chrono::milliseconds delay)
{
    pollfd stop{mailbox_.readFd(), POLLIN, 0};
    ::poll(&stop, 1, static_cast<int>(delay.count()));
    return !mailbox_.stopRequested();
}

// Sends everything unless the client goes away or the simulator stops; a
// client that reads nothing never blocks the simulator's stop.
bool HttpSimulator::sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        std::array<pollfd, 2> fds{{{mailbox_.readFd(), POLLIN, 0}, {fd, POLLOUT, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (mailbox_.stopRequested())
            return false;
        const ssize_t done = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        sent += done > 0 ? static_cast<std::size_t>(done) : 0;
    }
    return true;
}

void HttpSimulator::reapFinished()
{
    std::list<Connection> finished;
    {
        std::lock_guard<std::mutex> lock(connectionsLock_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            const auto next = std::next(it);
            if (it->finished)
                finished.splice(finished.end(), connections_, it);
            it = next;
        }
    }
    for (Connection& connection : finished)
        connection.thread.join();
}

void HttpSimulator::updateClientCount()
{
    std::lock_guard<std::mutex> lock(connectionsLock_);
    const auto open = std::count_if(connections_.begin(), connections_.end(),
                                    [](const Connection& connection) { return !connection.finished; });
    log_.setClientCount(static_cast<std::size_t>(open));
}

} // namespace devsim
