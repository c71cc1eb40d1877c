/*
 * Runs one accept thread that polls the listener, the current client and a wake-up descriptor, and
 * sorts each new connection into refused, busy or served. A served connection goes to the subclass
 * through handleRequest, which may keep it here or move it out with takeClient. From then until
 * releaseClient a flag alone marks the server as busy.
 */
#include "Controller/Communications/FileTransfer/TCPServer.h"

#include "Platform/ThreadLauncher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace TRLN_Communications {

namespace {

constexpr int kBacklog = 5;
constexpr int kWaitMs = 1000;

} // namespace

TCPServer::~TCPServer()
{
    stop();
}

void TCPServer::initializeHook()
{
}

int TCPServer::start()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A repeated start changes nothing and returns the descriptor already listening.
    if (running_)
        return listener_.handle();
    initializeHook();
    listener_ = Platform::Socket::openTcp();
    // Port 0 lets the system pick a free port, which getPort reads back. The listener is
    // non-blocking so that accept cannot hang when a connection vanishes after poll reported it.
    if (!listener_.isValid() || !listener_.setReuseAddress(true)
        || !listener_.bind(Platform::SocketAddress(listenAddress_, 0)) || !listener_.listen(kBacklog)
        || !listener_.setNonBlocking(true)) {
        listener_.close();
        return -1;
    }
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        listener_.close();
        return -1;
    }
    // Set before the launch, because acceptLoop tests it first and would otherwise end at once.
    running_ = true;
    acceptThread_ = Platform::ThreadLauncher::start([this] { acceptLoop(); });
    if (!acceptThread_.joinable()) {
        running_ = false;
        listener_.close();
        ::close(wake_);
        wake_ = -1;
        return -1;
    }
    return listener_.handle();
}

int TCPServer::getPort() const
{
    const auto local = listener_.localAddress();
    return local ? local->port() : -1;
}

void TCPServer::stop()
{
    running_ = false;
    if (acceptThread_.joinable()) {
        const std::uint64_t one = 1;
        // Nothing reads the eventfd, so it stays readable and ends the poll even when this write
        // comes before the wait begins.
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
        acceptThread_.join();
    }
    // The accept thread has ended by now, so client_ can be closed without racing it.
    std::lock_guard<std::mutex> lock(mutex_);
    client_.close();
    listener_.close();
    if (wake_ >= 0)
        ::close(wake_);
    wake_ = -1;
}

void TCPServer::setListenAddress(std::uint32_t address)
{
    listenAddress_ = address;
}

void TCPServer::setAcceptingClients(bool accepting)
{
    acceptingClients_ = accepting;
}

bool TCPServer::isAcceptingClients() const
{
    return acceptingClients_;
}

Platform::Socket TCPServer::takeClient()
{
    clientHandedOver_ = true;
    return std::move(client_);
}

void TCPServer::releaseClient()
{
    clientHandedOver_ = false;
}

void TCPServer::closeClient()
{
    client_.close();
}

void TCPServer::acceptLoop()
{
    while (running_) {
        // Rebuilt each round because client_ may have changed; poll ignores an entry whose
        // descriptor is -1.
        std::array<pollfd, 3> waits{{{listener_.handle(), POLLIN, 0}, {-1, POLLIN, 0}, {wake_, POLLIN, 0}}};
        if (client_.isValid())
            waits[1].fd = client_.handle();
        const int ready = ::poll(waits.data(), waits.size(), kWaitMs);
        if (ready <= 0 || !running_)
            continue;
        // The listener goes first. Input from the client that is ready in the same round is
        // reported again by the next poll.
        if (waits[0].revents != 0)
            acceptOne();
        else if (waits[1].revents != 0)
            watchClient();
    }
}

void TCPServer::acceptOne()
{
    Platform::SocketAddress peer;
    Platform::Socket connection = listener_.accept(&peer);
    if (!connection.isValid())
        return;
    // Tested before the busy state, so a server that is both busy and not accepting answers with
    // refuseClient.
    if (!acceptingClients_) {
        refuseClient(connection);
        return;
    }
    if (client_.isValid() || clientHandedOver_) {
        rejectBusyClient(connection);
        return;
    }
    client_ = std::move(connection);
    clientAddress_ = peer;
    handleRequest();
}

// Bytes the client sends while nothing reads them are dropped; its closing
// the connection ends it here too.
void TCPServer::watchClient()
{
    std::array<char, 1024> discarded{};
    // Takes at most 1024 bytes a round: 3000 waiting bytes go in three rounds of 1024, 1024 and
    // 952.
    const ssize_t got = client_.receive(discarded.data(), discarded.size(), MSG_DONTWAIT);
    // Zero means the peer closed in order. The socket is closed before the hook runs, so
    // clientDisconnected cannot use it any more.
    if (got == 0 || (got < 0 && !Platform::Socket::isWouldBlock(errno))) {
        client_.close();
        clientDisconnected();
    }
}

} // namespace TRLN_Communications
