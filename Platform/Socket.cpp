/*
 * Wraps one IPv4 socket descriptor: its ownership, options, addresses, timed waits and data
 * transfer. Failures come back as false, -1, an empty optional or an invalid Socket, as a rule
 * with the reason in errno, which is why close preserves it. Waits with a limit go through
 * waitFor, which polls against a fixed deadline. connect switches the socket to non-blocking mode
 * and hands a pending connection to completeConnect; sendAll alternates between sending what fits
 * and waiting for room.
 */
#include "Platform/Socket.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

// Repeats a system call for as long as a signal interrupts it.
template <typename Call>
auto retryOnInterrupt(Call call)
{
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

// Milliseconds left until the deadline, rounded up, as poll() wants them.
int remainingMs(Clock::time_point deadline)
{
    // Rounding up matters: 0.4 ms left must become 1, because 0 would make poll return at once and
    // end the wait early. A deadline already past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

Clock::time_point deadlineAfter(std::chrono::milliseconds timeout)
{
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - Clock::now());
    return Clock::now() + std::min(timeout, limit);
}

} // namespace

Socket::Socket(int handle) noexcept
    : handle_(handle)
{
}

Socket::~Socket()
{
    close();
}

// The source is left with -1, so its destructor closes nothing.
Socket::Socket(Socket&& other) noexcept
    : handle_(other.release())
{
}

Socket& Socket::operator=(Socket&& other) noexcept
{
    // Without this test a self-move would close the socket it is meant to keep.
    if (this != &other) {
        close();
        handle_ = other.release();
    }
    return *this;
}

Socket Socket::open(int type)
{
    // A failed call yields -1 and thus an invalid Socket, so the caller has to ask isValid.
    return Socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
}

Socket Socket::openTcp()
{
    return open(SOCK_STREAM);
}

Socket Socket::openUdp()
{
    return open(SOCK_DGRAM);
}

bool Socket::isValid() const noexcept
{
    return handle_ >= 0;
}

int Socket::handle() const noexcept
{
    return handle_;
}

int Socket::release() noexcept
{
    return std::exchange(handle_, -1);
}

void Socket::close() noexcept
{
    if (handle_ < 0)
        return;
    const int saved = errno; // a close never hides the error being reported
    ::close(std::exchange(handle_, -1)); // never retried: the descriptor is gone either way
    errno = saved;
}

// Keeps the descriptor open, so its number cannot be given to another file while a thread still
// waits on it.
bool Socket::shutdown() noexcept
{
    // An unconnected datagram socket answers ENOTCONN but its waiting
    // receivers are still woken and its later receives return 0.
    return handle_ >= 0 && (::shutdown(handle_, SHUT_RDWR) == 0 || errno == ENOTCONN);
}

// Puts the other socket under this object's descriptor number in one step, closing the one that
// was there. With handles 5 and 8, number 5 afterwards refers to the socket of 8, and 8 is closed,
// so code that holds the number 5 goes on with the new socket. dup3 refuses two equal numbers, so
// taking over itself fails and closes nothing.
bool Socket::takeOver(Socket& other) noexcept
{
    if (handle_ < 0 || other.handle_ < 0
        || retryOnInterrupt([&] { return ::dup3(other.handle_, handle_, O_CLOEXEC); }) < 0)
        return false;
    other.close();
    return true;
}

bool Socket::setNonBlocking(bool enabled)
{
    // The current flags are read first, since F_SETFL replaces the whole set and would otherwise
    // drop the others.
    const int flags = retryOnInterrupt([&] { return ::fcntl(handle_, F_GETFL); });
    if (flags == -1)
        return false;
    const int wanted = enabled ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return wanted == flags || retryOnInterrupt([&] { return ::fcntl(handle_, F_SETFL, wanted); }) == 0;
}

bool Socket::setOption(int level, int name, int value)
{
    return ::setsockopt(handle_, level, name, &value, sizeof value) == 0;
}

std::optional<int> Socket::option(int level, int name) const
{
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(handle_, level, name, &value, &length) != 0)
        return std::nullopt;
    return value;
}

bool Socket::setBroadcast(bool enabled)
{
    return setOption(SOL_SOCKET, SO_BROADCAST, enabled ? 1 : 0);
}

bool Socket::setReuseAddress(bool enabled)
{
    return setOption(SOL_SOCKET, SO_REUSEADDR, enabled ? 1 : 0);
}

// Both addresses arrive in host order. A localInterface of 0 is INADDR_ANY and leaves the choice
// of interface to the kernel.
bool Socket::changeMembership(int name, std::uint32_t group, std::uint32_t localInterface)
{
    ip_mreq request{};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(localInterface);
    return ::setsockopt(handle_, IPPROTO_IP, name, &request, sizeof request) == 0;
}

bool Socket::joinMulticastGroup(std::uint32_t group, std::uint32_t localInterface)
{
    return changeMembership(IP_ADD_MEMBERSHIP, group, localInterface);
}

bool Socket::leaveMulticastGroup(std::uint32_t group, std::uint32_t localInterface)
{
    return changeMembership(IP_DROP_MEMBERSHIP, group, localInterface);
}

// Reading SO_ERROR also clears it, so a second call no longer sees the same error.
int Socket::pendingError() const
{
    const auto error = option(SOL_SOCKET, SO_ERROR);
    return error ? *error : errno;
}

bool Socket::bind(const SocketAddress& local)
{
    return ::bind(handle_, local.data(), local.size()) == 0;
}

bool Socket::listen(int backlog)
{
    return ::listen(handle_, backlog) == 0;
}

// On failure the result is an invalid Socket and *peer stays as it was.
Socket Socket::accept(SocketAddress* peer)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int accepted = retryOnInterrupt(
        [&] { return ::accept4(handle_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC); });
    if (accepted >= 0 && peer != nullptr)
        *peer = SocketAddress(address);
    return Socket(accepted);
}

// Once switched, the socket stays non-blocking, on success and on failure alike; a caller that
// wants blocking calls must switch it back.
bool Socket::connect(const SocketAddress& peer, Milliseconds timeout)
{
    if (!setNonBlocking(true))
        return false;
    if (::connect(handle_, peer.data(), peer.size()) == 0)
        return true;
    // An interrupted connect goes on in the background, like one in progress;
    // calling connect again would only answer EALREADY.
    if (errno != EINPROGRESS && errno != EINTR)
        return false;
    return completeConnect(timeout);
}

bool Socket::completeConnect(Milliseconds timeout)
{
    switch (waitFor(POLLOUT | POLLIN, timeout)) {
    case WaitResult::TimedOut:
        errno = ETIMEDOUT;
        return false;
    case WaitResult::Failed:
        return false;
    case WaitResult::Ready:
        break;
    }
    // Ready only means that the attempt is over. A refused connection is ready too, and SO_ERROR
    // then holds ECONNREFUSED.
    const int error = pendingError();
    if (error != 0) {
        errno = error;
        return false;
    }
    return true;
}

std::optional<SocketAddress> Socket::localAddress() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return std::nullopt;
    return SocketAddress(address);
}

std::optional<SocketAddress> Socket::peerAddress() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(handle_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return std::nullopt;
    return SocketAddress(address);
}

Socket::WaitResult Socket::waitFor(short events, Milliseconds timeout) const
{
    // poll ignores a negative descriptor, so without this test the wait would run to its limit
    // instead of failing.
    if (handle_ < 0) {
        errno = EBADF;
        return WaitResult::Failed;
    }
    const bool unlimited = timeout.count() < 0;
    // Set once before the loop, so repeated signals do not lengthen the wait. A negative timeout
    // means no limit, and 0 checks without waiting.
    const auto deadline = unlimited ? Clock::time_point::max() : deadlineAfter(timeout);
    pollfd entry{handle_, events, 0};
    int ready = 0;
    do {
        entry.revents = 0;
        ready = ::poll(&entry, 1, unlimited ? -1 : remainingMs(deadline));
    } while (ready == -1 && errno == EINTR);
    if (ready < 0)
        return WaitResult::Failed;
    if (ready == 0)
        return WaitResult::TimedOut;
    if (entry.revents & POLLNVAL) {
        errno = EBADF;
        return WaitResult::Failed;
    }
    // Errors and hang-ups count as ready: the next call on the socket reports them.
    return WaitResult::Ready;
}

Socket::WaitResult Socket::waitReadable(Milliseconds timeout) const
{
    return waitFor(POLLIN, timeout);
}

Socket::WaitResult Socket::waitWritable(Milliseconds timeout) const
{
    return waitFor(POLLOUT, timeout);
}

ssize_t Socket::send(const void* data, std::size_t length, int flags)
{
    // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a SIGPIPE, which
    // would by default end the process.
    return retryOnInterrupt([&] { return ::send(handle_, data, length, flags | MSG_NOSIGNAL); });
}

// On false, part of the data may already have gone out and the count is not reported, so the
// caller cannot tell where to resume. Zero length succeeds at once.
bool Socket::sendAll(const void* data, std::size_t length, Milliseconds stallLimit, Milliseconds timeLimit)
{
    auto next = static_cast<const char*>(data);
    std::size_t left = length;
    const auto finalDeadline = deadlineAfter(timeLimit);
    auto stallDeadline = std::min(deadlineAfter(stallLimit), finalDeadline);
    while (left > 0) {
        // MSG_DONTWAIT keeps a blocking socket from waiting inside send, where neither deadline
        // would apply.
        const ssize_t sent = send(next, left, MSG_DONTWAIT);
        if (sent > 0) {
            next += sent;
            left -= static_cast<std::size_t>(sent);
            // Progress renews the stall limit but never past the overall one: with limits of 2 s
            // and 5 s, bytes sent at 4 s give a deadline of 5 s, not 6 s.
            stallDeadline = std::min(deadlineAfter(stallLimit), finalDeadline);
            continue;
        }
        if (sent < 0 && !isWouldBlock(errno))
            return false;
        // The socket did not become writable in time: that ends it, even if
        // a few bytes would still fit.
        const WaitResult room = Clock::now() >= stallDeadline
                                    ? WaitResult::TimedOut
                                    : waitFor(POLLOUT, Milliseconds(remainingMs(stallDeadline)));
        if (room == WaitResult::TimedOut)
            errno = ETIMEDOUT;
        if (room != WaitResult::Ready)
            return false;
    }
    return true;
}

ssize_t Socket::receive(void* buffer, std::size_t length, int flags)
{
    return retryOnInterrupt([&] { return ::recv(handle_, buffer, length, flags); });
}

ssize_t Socket::peek(void* buffer, std::size_t length)
{
    // Leaves the data in the queue for the next receive; with nothing there it returns -1 and
    // isWouldBlock(errno) is true.
    return receive(buffer, length, MSG_PEEK | MSG_DONTWAIT);
}

ssize_t Socket::sendTo(const SocketAddress& to, const void* data, std::size_t length, int flags)
{
    return retryOnInterrupt(
        [&] { return ::sendto(handle_, data, length, flags | MSG_NOSIGNAL, to.data(), to.size()); });
}

// When an address is asked for, a failed call resets *from to a default SocketAddress, so no
// earlier sender is left in it.
ssize_t Socket::receiveFrom(void* buffer, std::size_t length, SocketAddress* from, int flags)
{
    if (from == nullptr)
        return retryOnInterrupt([&] { return ::recvfrom(handle_, buffer, length, flags, nullptr, nullptr); });
    sockaddr_in address{};
    socklen_t addressLength = sizeof address;
    const ssize_t received = retryOnInterrupt([&] {
        return ::recvfrom(handle_, buffer, length, flags, reinterpret_cast<sockaddr*>(&address), &addressLength);
    });
    *from = received >= 0 ? SocketAddress(address) : SocketAddress();
    return received;
}

bool Socket::isWouldBlock(int error)
{
    // POSIX allows the two values to differ, so both are tested.
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace Platform
