/*
 * Owns one non-blocking IPv4 TCP socket, from binding to closing. open() first drops any earlier
 * socket, then bindTo() checks the address, creates and binds the socket and records its port.
 * Failed system calls go through fail(), which leaves the object closed and ready for another
 * open().
 */
#include "tools/devsim/ListenSocket.h"

#include "tools/devsim/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace devsim {

namespace {

constexpr int kBacklog = 16;

} // namespace

ListenSocket::~ListenSocket()
{
    close();
}

bool ListenSocket::open(const std::string& address, std::uint16_t port, bool listen, std::string& error)
{
    close();
    if (!bindTo(address, port, error))
        return false;
    if (listen && ::listen(fd_, kBacklog) != 0)
        return fail("listen", error);
    listening_ = listen;
    return true;
}

bool ListenSocket::bindTo(const std::string& address, std::uint16_t port, std::string& error)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    // Parsed before a socket exists, so a refused address has nothing to close and keeps the
    // parser's error text.
    if (!LoopbackAddress::parse(address, local.sin_addr, error))
        return false;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return fail("socket", error);
    // Lets a restarted simulator bind its port again while old connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return fail("bind " + address + ":" + std::to_string(port), error);
    // With port 0 the system picks the port, so the real number must be read back.
    socklen_t length = sizeof local;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return fail("getsockname", error);
    port_ = ntohs(local.sin_port);
    return true;
}

bool ListenSocket::fail(const std::string& what, std::string& error)
{
    // Saved first, because building the text or closing the socket may overwrite errno.
    const int code = errno;
    error = what + ": " + std::strerror(code);
    close();
    return false;
}

void ListenSocket::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    listening_ = false;
    port_ = 0;
}

int ListenSocket::fd() const
{
    return fd_;
}

bool ListenSocket::listening() const
{
    return listening_;
}

std::uint16_t ListenSocket::port() const
{
    return port_;
}

} // namespace devsim
