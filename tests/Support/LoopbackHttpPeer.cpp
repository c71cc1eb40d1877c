/*
 * Runs a small HTTP/1.1 server on a loopback address for as long as the object lives. One thread
 * accepts connections and starts a further thread per connection, which cuts request heads out of
 * the byte stream, records each target, asks the responder and writes the reply. The threads share
 * the stop pipe, the responder, and the lists under the mutex. Blocking waits go through poll
 * together with the pipe's read end, so that a single write ends them before the destructor joins
 * the threads and closes the descriptors.
 */
#include "tests/Support/LoopbackHttpPeer.h"

#include "tests/Support/RandomLoopback.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Statuses other than 200 and 404 get the same word, so 500 reads "500 Error".
const char* reasonOf(unsigned status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Error";
    }
}

} // namespace

LoopbackHttpPeer::LoopbackHttpPeer(std::unique_ptr<devsim::HttpResponder> responder)
    : responder_(std::move(responder))
{
    int stop[2] = {-1, -1};
    if (::pipe(stop) != 0)
        throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
    stopRead_ = stop[0];
    stopWrite_ = stop[1];
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so the kernel picks a free one at bind; getsockname then reads back which.
    address.sin_addr.s_addr = htonl(hostOrderAddress(randomLoopbackAddress()));
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 8) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Taken before the closes below, since these may overwrite errno.
        const std::string error = std::strerror(errno);
        ::close(listener_);
        ::close(stopRead_);
        ::close(stopWrite_);
        throw std::runtime_error("no listening socket: " + error);
    }
    hostAddress_ = ntohl(address.sin_addr.s_addr);
    port_ = ntohs(address.sin_port);
    // Started last: the thread uses the descriptors set above, and a throw after it had started
    // would destroy a joinable thread, which terminates the process.
    acceptor_ = std::thread([this] { acceptConnections(); });
}

LoopbackHttpPeer::~LoopbackHttpPeer()
{
    const char stop = 's';
    // No thread reads this byte, so the pipe stays readable and one write wakes all the polls,
    // present and later.
    while (::write(stopWrite_, &stop, 1) < 0 && errno == EINTR) {
    }
    acceptor_.join();
    for (std::thread& server : servers_)
        server.join();
    // Closed only after the joins, so no thread can still use a descriptor number that the system
    // may hand out again. A connection whose serve returned early also stays open until here.
    for (const int connection : connections_)
        ::close(connection);
    ::close(listener_);
    ::close(stopRead_);
    ::close(stopWrite_);
}

std::string LoopbackHttpPeer::addressText() const
{
    in_addr address{};
    address.s_addr = htonl(hostAddress_);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

std::vector<std::string> LoopbackHttpPeer::targets() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

void LoopbackHttpPeer::acceptConnections()
{
    for (;;) {
        pollfd entries[] = {{listener_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
        const int ready = ::poll(entries, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // Stop is looked at before the listener, so a connection waiting at that moment is not
        // accepted.
        if (ready < 0 || entries[1].revents != 0)
            return;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        // Only this thread adds servers; the destructor reads the lists once
        // it has joined it.
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.push_back(connection);
        servers_.emplace_back([this, connection] { serve(connection); });
    }
}

void LoopbackHttpPeer::serve(int connection)
{
    // Holds bytes that came behind one head, so requests sent back to back are answered in turn.
    std::string pending;
    for (;;) {
        const std::string head = nextHead(connection, pending);
        if (head.empty())
            return;
        // "GET <target> HTTP/1.1"
        const std::size_t methodEnd = head.find(' ');
        const std::size_t targetEnd = head.find(' ', methodEnd == std::string::npos ? 0 : methodEnd + 1);
        if (methodEnd == std::string::npos || targetEnd == std::string::npos)
            return;
        const std::string method = head.substr(0, methodEnd);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives two characters from 4:
        // "/a".
        const std::string target = head.substr(methodEnd + 1, targetEnd - methodEnd - 1);
        {
            // Recorded before the reply goes out, so whoever has received an answer finds its
            // target in the list.
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(target);
        }
        // Called without the lock, and by several connection threads at once when they overlap, so
        // a responder with state must guard it itself.
        const devsim::HttpResponder::Answer answer = responder_->answer(method, target, std::string());
        const std::string bytes = !answer.raw.empty()
                                    ? answer.raw
                                    : "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status)
                                          + "\r\nContent-Type: " + answer.contentType + "\r\nContent-Length: "
                                          + std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body;
        if (!sendAll(connection, bytes))
            return;
    }
}

std::string LoopbackHttpPeer::nextHead(int connection, std::string& pending) const
{
    char buffer[4096];
    for (;;) {
        // Searches all that is pending, so an empty line split between two reads is still found.
        const std::size_t end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::string head = pending.substr(0, end + 4);
            pending.erase(0, end + 4);
            return head;
        }
        pollfd entries[] = {{connection, POLLIN, 0}, {stopRead_, POLLIN, 0}};
        const int ready = ::poll(entries, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || entries[1].revents != 0)
            return std::string();
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::string();
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

bool LoopbackHttpPeer::sendAll(int connection, const std::string& bytes) const
{
    // A side that stops reading holds this thread only until the peer stops.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        pollfd entries[] = {{connection, POLLOUT, 0}, {stopRead_, POLLIN, 0}};
        const int ready = ::poll(entries, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || entries[1].revents != 0)
            return false;
        // Writable does not mean that all the bytes fit; without MSG_DONTWAIT the send could block
        // where the stop pipe cannot wake it. MSG_NOSIGNAL turns a closed connection into an error
        // instead of a SIGPIPE.
        const ssize_t now = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (now < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (now <= 0)
            return false;
        sent += static_cast<std::size_t>(now);
    }
    return true;
}
