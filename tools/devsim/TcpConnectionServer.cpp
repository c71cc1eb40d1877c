/*
 * Accepts connections on one thread and hands them to serving threads, until stop() ends them all.
 * start() opens the socket and the wake-up mailbox, then launches the accept loop, which also
 * joins serving threads that have ended. The connection list and the accept counter are shared
 * under connectionsLock_; no thread may be joined while holding it, because a serving thread takes
 * it on its way out. The waiting helpers poll the mailbox next to the connection, which is how a
 * stop reaches a blocked thread.
 */
#include "tools/devsim/TcpConnectionServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <iostream>
#include <utility>

namespace devsim {

TcpConnectionServer::TcpConnectionServer(Serve serve)
    : serve_(std::move(serve))
{
}

TcpConnectionServer::~TcpConnectionServer()
{
    stop();
}

bool TcpConnectionServer::start(const Settings& settings, std::string& error)
{
    if (running()) {
        error = "the simulator already runs";
        return false;
    }
    if (!listener_.open(settings.address, settings.port, settings.listen, error))
        return false;
    if (!mailbox_.open()) {
        error = "cannot create the wake-up pipe";
        listener_.close();
        return false;
    }
    closeOnAccept_ = settings.closeOnAccept;
    port_ = listener_.port();
    acceptThread_ = std::thread(&TcpConnectionServer::runAcceptThread, this);
    error.clear();
    return true;
}

void TcpConnectionServer::stop()
{
    if (!running())
        return;
    // The order matters: with the accept thread joined first, the connection list can no longer
    // grow while it is emptied below.
    mailbox_.requestStop();
    acceptThread_.join();
    std::list<Connection> connections;
    {
        std::lock_guard<std::mutex> lock(connectionsLock_);
        // Swapping leaves the list nodes where they are, so the references held by serving threads
        // stay valid while the joins run without the lock.
        connections.swap(connections_);
    }
    for (Connection& connection : connections)
        connection.thread.join();
    listener_.close();
    mailbox_.close();
    log_.setClientCount(0);
}

// Each serving thread finds its connection ended and closes it; the
// descriptors stay its to close, under the lock it closes them under.
void TcpConnectionServer::dropConnections()
{
    std::lock_guard<std::mutex> lock(connectionsLock_);
    for (const Connection& connection : connections_) {
        if (connection.fd >= 0)
            ::shutdown(connection.fd, SHUT_RDWR);
    }
}

bool TcpConnectionServer::running() const
{
    return acceptThread_.joinable();
}

std::uint16_t TcpConnectionServer::port() const
{
    return port_;
}

std::size_t TcpConnectionServer::acceptedCount() const
{
    std::lock_guard<std::mutex> lock(connectionsLock_);
    return accepted_;
}

ActivityLog& TcpConnectionServer::log()
{
    return log_;
}

const ActivityLog& TcpConnectionServer::log() const
{
    return log_;
}

void TcpConnectionServer::runAcceptThread()
{
    const bool listening = listener_.listening();
    while (!mailbox_.stopRequested()) {
        // poll() ignores a negative descriptor, so a port that is held but refuses leaves the loop
        // waiting for the stop alone. The 200 ms limit lets ended threads be joined even when no
        // client comes.
        std::array<pollfd, 2> fds{{{mailbox_.readFd(), POLLIN, 0}, {listening ? listener_.fd() : -1, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR)
            break;
        reapFinished();
        if (mailbox_.stopRequested() || !(fds[1].revents & POLLIN))
            continue;
        const int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (closeOnAccept_) {
            ::close(fd);
            continue;
        }
        std::lock_guard<std::mutex> lock(connectionsLock_);
        ++accepted_;
        connections_.emplace_back();
        Connection& connection = connections_.back();
        connection.fd = fd;
        connection.thread = std::thread(&TcpConnectionServer::serve, this, std::ref(connection));
    }
}

// Nothing may escape the thread; the connection ends with it.
void TcpConnectionServer::serve(Connection& connection)
{
    updateClientCount();
    try {
        serve_(connection.fd);
    } catch (const std::exception& error) {
        std::cerr << "devsim: connection ended: " << error.what() << '\n';
    }
    {
        // Closing and marking happen in one locked step; otherwise dropConnections() could shut
        // down a number the system has already given to another descriptor.
        std::lock_guard<std::mutex> lock(connectionsLock_);
        ::close(connection.fd);
        connection.fd = -1;
        connection.finished = true;
    }
    updateClientCount();
}

bool TcpConnectionServer::waitReadable(int fd)
{
    std::array<pollfd, 2> fds{{{mailbox_.readFd(), POLLIN, 0}, {fd, POLLIN, 0}}};
    while (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    // Any event counts, a hang-up or error too, so that the caller's next read finds the end.
    return !mailbox_.stopRequested() && fds[1].revents != 0;
}

bool TcpConnectionServer::pause(std::chrono::milliseconds delay)
{
    pollfd stop{mailbox_.readFd(), POLLIN, 0};
    ::poll(&stop, 1, static_cast<int>(delay.count()));
    return !mailbox_.stopRequested();
}

// A client that reads nothing never blocks the server's stop.
bool TcpConnectionServer::sendAll(int fd, const std::string& bytes)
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
        // A nearly full buffer may take part of the bytes: of 10000, a send of 6000 leaves the
        // next one to start at offset 6000. EAGAIN adds 0 and goes back to poll(), and
        // MSG_NOSIGNAL turns a vanished peer into an error instead of SIGPIPE.
        const ssize_t done = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        sent += done > 0 ? static_cast<std::size_t>(done) : 0;
    }
    return true;
}

void TcpConnectionServer::reapFinished()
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
    // Joined without the lock: a thread marked finished still has to take it in
    // updateClientCount().
    for (Connection& connection : finished)
        connection.thread.join();
}

void TcpConnectionServer::updateClientCount()
{
    std::lock_guard<std::mutex> lock(connectionsLock_);
    const auto open = std::count_if(connections_.begin(), connections_.end(),
                                    [](const Connection& connection) { return !connection.finished; });
    // Reported under the lock, so that an older count cannot overwrite a newer one from another
    // thread.
    log_.setClientCount(static_cast<std::size_t>(open));
}

} // namespace devsim
