#pragma once

#include "Platform/SocketAddress.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <sys/types.h>

namespace Platform {

// An owned POSIX socket descriptor (IPv4 only), closed when the object goes.
//
// Every call retries on EINTR; every send passes MSG_NOSIGNAL, so a peer that
// went away shows as EPIPE instead of killing the process. Failures return
// false / -1 / an invalid socket and leave the reason in errno.
//
// Waking a thread that is blocked on the socket: call shutdown() from another
// thread (the blocked receive returns 0 or fails at once), join that thread,
// and only then close(). Closing a descriptor that another thread still uses
// is never safe. The object itself is not synchronised: moving, closing and
// releasing must not overlap with any other use.
class Socket
{
public:
    using Milliseconds = std::chrono::milliseconds;

    enum class WaitResult { Ready, TimedOut, Failed };

    Socket() noexcept = default;
    // Takes ownership of an open descriptor (or -1).
    explicit Socket(int handle) noexcept;
    ~Socket();

    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // A new IPv4 stream or datagram socket; invalid when the system refuses.
    static Socket openTcp();
    static Socket openUdp();

    bool isValid() const noexcept;
    int handle() const noexcept;
    // Gives up ownership: returns the descriptor and leaves this object empty.
    int release() noexcept;
    void close() noexcept;
    // Shuts both directions down (SHUT_RDWR). Wakes threads blocked in a
    // receive or a wait on this socket; the descriptor stays open.
    bool shutdown() noexcept;
    // Makes this socket's descriptor stand for other's connection and
    // closes other: the number stays, so a thread that waits on it or shuts
    // it down meets the new connection from then on, and the object itself
    // is not written. False, with both unchanged, when either has no
    // descriptor or the system refuses.
    bool takeOver(Socket& other) noexcept;

    bool setNonBlocking(bool enabled);
    bool setOption(int level, int name, int value);
    std::optional<int> option(int level, int name) const;
    bool setBroadcast(bool enabled);
    bool setReuseAddress(bool enabled);
    // Membership of an IPv4 multicast group on the local interface with the
    // given address (INADDR_ANY lets the system choose); both in host order.
    bool joinMulticastGroup(std::uint32_t group, std::uint32_t localInterface);
    bool leaveMulticastGroup(std::uint32_t group, std::uint32_t localInterface);
    // The pending error of the socket (SO_ERROR); 0 when there is none.
    int pendingError() const;

    bool bind(const SocketAddress& local);
    bool listen(int backlog);
    // The next pending connection; invalid on failure (EAGAIN on a
    // non-blocking socket with nothing pending).
    Socket accept(SocketAddress* peer = nullptr);
    // Connects with a time-out. Switches the socket to non-blocking mode and
    // leaves it so. On time-out errno is ETIMEDOUT.
    bool connect(const SocketAddress& peer, Milliseconds timeout);
    // For a non-blocking connect already under way: waits until the socket
    // becomes writable or readable and answers whether it connected.
    bool completeConnect(Milliseconds timeout);
    std::optional<SocketAddress> localAddress() const;
    std::optional<SocketAddress> peerAddress() const;

    // Waits until the socket is readable (or writable), has an error or was
    // hung up. A negative time-out waits without limit.
    WaitResult waitReadable(Milliseconds timeout) const;
    WaitResult waitWritable(Milliseconds timeout) const;

    ssize_t send(const void* data, std::size_t length, int flags = 0);
    // Sends the whole buffer, continuing partial sends. Fails when the socket
    // reports an error, when no byte could be sent for stallLimit, or when
    // the whole buffer is not sent within timeLimit (a peer that takes a
    // few bytes now and then is no better than one that takes none).
    bool sendAll(const void* data, std::size_t length, Milliseconds stallLimit,
                 Milliseconds timeLimit = Milliseconds::max());
    ssize_t receive(void* buffer, std::size_t length, int flags = 0);
    // Copies what is waiting without consuming it and without waiting.
    ssize_t peek(void* buffer, std::size_t length);
    ssize_t sendTo(const SocketAddress& to, const void* data, std::size_t length, int flags = 0);
    // When from is given it receives the sender's address.
    ssize_t receiveFrom(void* buffer, std::size_t length, SocketAddress* from, int flags = 0);

    // Whether an errno value means "would block, try again later".
    static bool isWouldBlock(int error);

private:
    static Socket open(int type);
    WaitResult waitFor(short events, Milliseconds timeout) const;
    bool changeMembership(int name, std::uint32_t group, std::uint32_t localInterface);

    int handle_ = -1;
};

} // namespace Platform
