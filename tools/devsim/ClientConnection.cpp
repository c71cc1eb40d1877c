/*
 * Moves bytes between a non-blocking socket and in-memory buffers, so that one poll loop can serve
 * many peers. Input runs from receive() through the line splitter to the caller; output gathers in
 * queue() and leaves in flush(). A lost connection only sets closing_: the descriptor stays open
 * until the owner destroys the object.
 */
#include "tools/devsim/ClientConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace devsim {

namespace {

constexpr std::size_t kMaxLineBytes = 1024 * 1024;
constexpr std::size_t kReadChunk = 4096;

// Reads per wake-up, so one busy peer cannot starve the others.
constexpr int kMaxReadsPerCall = 16;

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

ClientConnection::ClientConnection(int fd, ClientSession session)
    : fd_(fd)
    , splitter_(kMaxLineBytes)
    , session_(std::move(session))
{
}

ClientConnection::~ClientConnection()
{
    ::close(fd_);
}

int ClientConnection::fd() const
{
    return fd_;
}

ClientSession& ClientConnection::session()
{
    return session_;
}

void ClientConnection::receive(std::vector<std::string>& lines)
{
    char buffer[kReadChunk];
    // Sixteen reads of 4096 bytes take at most 65536 bytes per call; whatever is left stays in the
    // socket for the next wake-up.
    for (int reads = 0; reads < kMaxReadsPerCall; ++reads) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            splitter_.feed(buffer, static_cast<std::size_t>(got), lines);
            continue;
        }
        // errno counts only for a negative result: 0 means the peer ended its side, and falls
        // through to closing_.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && wouldBlock(errno))
            return;
        closing_ = true;
        return;
    }
}

void ClientConnection::flush()
{
    while (!output_.empty()) {
        // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE and by default
        // end the process.
        const ssize_t sent = ::send(fd_, output_.data(), output_.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            output_.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && wouldBlock(errno))
            return;
        closing_ = true;
        return;
    }
}

void ClientConnection::queue(const std::string& bytes)
{
    output_ += bytes;
}

bool ClientConnection::wantsWrite() const
{
    return !output_.empty();
}

std::size_t ClientConnection::unsentBytes() const
{
    return output_.size();
}

void ClientConnection::defer(const std::string& line, Clock::time_point due)
{
    deferred_.push_back(Deferred{line, due});
}

std::vector<std::string> ClientConnection::takeDeferred(Clock::time_point now)
{
    std::vector<std::string> due;
    // Stops at the first line not yet due, so lines must be deferred in order of due time.
    while (!deferred_.empty() && deferred_.front().due <= now) {
        due.push_back(std::move(deferred_.front().line));
        deferred_.pop_front();
    }
    return due;
}

bool ClientConnection::hasDeferred() const
{
    return !deferred_.empty();
}

ClientConnection::Clock::time_point ClientConnection::nextDeferred() const
{
    return deferred_.empty() ? Clock::time_point::max() : deferred_.front().due;
}

std::size_t ClientConnection::linesReceived() const
{
    return linesReceived_;
}

void ClientConnection::countLine()
{
    ++linesReceived_;
}

void ClientConnection::markClosing()
{
    closing_ = true;
}

bool ClientConnection::closing() const
{
    return closing_;
}

} // namespace devsim
