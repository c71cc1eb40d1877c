/*
 * Sends and receives single datagrams over one socket, with receive waits that a suspension can
 * cut short. A receive cycle goes through receiveDatagram, which waits in waitForDatagram, reads
 * with receiveMessage and passes the bytes to the caller's handler. The wait polls the socket
 * together with the eventfd wake_, which suspendThread signals. A failed wait stops the threads,
 * while a timeout or a wake-up counts as a good cycle.
 */
#include "Controller/Communications/Transport/UDPCommunication.h"

#include "Platform/Trace.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TRLN_Communications {

using Platform::Socket;

namespace {

int toResult(ssize_t count)
{
    return static_cast<int>(std::min<ssize_t>(count, INT_MAX));
}

} // namespace

UDPCommunication::UDPCommunication(ICommunicationDelegate* delegate)
    : Communication(delegate), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

UDPCommunication::~UDPCommunication()
{
    // The subclasses have joined the threads already; the base joins any
    // left, and only then may the descriptor they wait on close.
    shutdownConnection();
    terminateThread();
    if (wake_ >= 0)
        ::close(wake_);
}

void UDPCommunication::suspendThread()
{
    // The suspension comes before the signal, so that a receive half woken by it finds itself
    // suspended and does not go straight into another wait.
    Communication::suspendThread();
    if (wake_ >= 0) {
        // The eventfd keeps its count until it is read, so a signal sent while no wait is under
        // way still ends the next one.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
}

Socket::WaitResult UDPCommunication::waitForDatagram(std::chrono::milliseconds wait)
{
    if (!hasSocket())
        return Socket::WaitResult::Failed;
    // With no wake-up descriptor and no limit there is only the socket to wait for.
    if (wake_ < 0 && wait.count() < 0)
        return socket().waitReadable(wait);
    pollfd waits[2] = {{socketHandle(), POLLIN, 0}, {wake_, POLLIN, 0}};
    const nfds_t count = wake_ >= 0 ? 2 : 1;
    const bool unlimited = wait.count() < 0;
    // The end is fixed once, so a poll interrupted by a signal and started again waits only for
    // the rest of the time.
    const auto deadline = std::chrono::steady_clock::now() + (unlimited ? std::chrono::milliseconds(0) : wait);
    int ready = 0;
    do {
        int timeout = -1;
        // Rounded up, so that 0.3 ms left polls for 1 ms instead of spinning with 0; a deadline
        // already passed gives 0, not a negative timeout, which poll takes as unlimited.
        if (!unlimited)
            timeout = static_cast<int>(std::max<std::int64_t>(
                0, std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
        waits[0].revents = waits[1].revents = 0;
        ready = ::poll(waits, count, timeout);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 || (waits[0].revents & POLLNVAL) != 0)
        return Socket::WaitResult::Failed;
    // Reading resets the count to zero; left signalled, it would end every later wait at once.
    if (count == 2 && (waits[1].revents & POLLIN) != 0) {
        std::uint64_t signalled = 0;
        [[maybe_unused]] const ssize_t read = ::read(wake_, &signalled, sizeof signalled);
    }
    // Errors and hang-ups count as ready: the receive reports them.
    return waits[0].revents != 0 ? Socket::WaitResult::Ready : Socket::WaitResult::TimedOut;
}

int UDPCommunication::buildConnection()
{
    Trace::enterFunction("buildConnection");
    socket() = Socket::openUdp();
    Trace::leaveFunction("buildConnection");
    return socket().handle();
}

int UDPCommunication::sendMessage(const Platform::SocketAddress& toAddress, const char* data, std::size_t length)
{
    if (data == nullptr || !socket().isValid())
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + kSendWaitLimit;
    ssize_t sent = socket().sendTo(toAddress, data, length, MSG_DONTWAIT);
    // Only a full send buffer is retried. Each wait lasts at most 100 ms, a tenth of the limit,
    // and the deadline is checked between waits.
    while (sent < 0 && Socket::isWouldBlock(errno) && std::chrono::steady_clock::now() < deadline
           && socket().waitWritable(kSendWaitLimit / 10) != Socket::WaitResult::Failed)
        sent = socket().sendTo(toAddress, data, length, MSG_DONTWAIT);
    return sent < 0 ? -1 : toResult(sent);
}

int UDPCommunication::receiveMessage(char* buffer, std::size_t length, Platform::SocketAddress* fromAddress)
{
    if (buffer == nullptr || !socket().isValid())
        return -1;
    const ssize_t received = socket().receiveFrom(buffer, length, fromAddress);
    return received < 0 ? -1 : toResult(received);
}

bool UDPCommunication::receiveDatagram(std::vector<char>& buffer, std::chrono::milliseconds wait,
                                       const DatagramHandler& onDatagram)
{
    const Socket::WaitResult ready = waitForDatagram(wait);
    if (ready == Socket::WaitResult::Failed)
        stopThreads(); // nothing to receive from any more; do not spin
    bool received = false;
    if (ready == Socket::WaitResult::Ready) {
        Platform::SocketAddress source;
        const int length = receiveMessage(buffer.data(), buffer.size(), &source);
        // Length 0 is also what a shut-down socket gives, so it is not handed on and the cycle
        // counts as failed.
        received = length > 0;
        if (received)
            onDatagram(source, buffer.data(), static_cast<std::size_t>(length));
    }
    return ready == Socket::WaitResult::TimedOut || received;
}

} // namespace TRLN_Communications
