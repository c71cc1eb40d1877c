/*
 * Runs all connections on one thread around poll(). Each round builds the descriptor set, waits,
 * reads and answers lines, does timed work, sends queued output and then removes closing clients.
 * A received line is logged and counted, may be taken over by the fault mode, and otherwise goes
 * to the responder, whose lines are queued for the sender, the others or everyone. The mailbox
 * brings in lines and the stop request from outside the loop. Sending to a client only queues
 * bytes; the socket writes happen in flush().
 */
#include "tools/devsim/ConnectionHub.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace devsim {

namespace {

// These slots must match the order in which pollSet() fills the vector.
constexpr std::size_t kMailboxSlot = 0;
constexpr std::size_t kListenSlot = 1;
constexpr std::size_t kFirstClientSlot = 2;

// Meter lines are skipped while a peer leaves this much output unread.
constexpr std::size_t kMaxMeterBacklog = 1024 * 1024;

constexpr std::size_t kOverlongLineBytes = 64 * 1024 + 1024;
constexpr int kMinGarbageBytes = 8;
constexpr int kMaxGarbageBytes = 64;

constexpr std::chrono::milliseconds kMinMeterInterval{1};

DeviceResponder::Settings responderSettings(const SimulatorOptions& options)
{
    return DeviceResponder::Settings{options.productName, options.runMode, options.meters, options.card,
                                     options.protocol};
}

} // namespace

ConnectionHub::ConnectionHub(const SimulatorOptions& options, int listenFd, Mailbox& mailbox,
                             ActivityLog& log)
    : options_(options)
    , listenFd_(listenFd)
    , mailbox_(mailbox)
    , log_(log)
    , responder_(responderSettings(options))
    , random_(std::random_device{}())
{
    // The command line accepts 0 for the interval; the hub's own copy is raised to at least 1 ms
    // before any meter stream is made from it.
    options_.meterInterval = std::max(options_.meterInterval, kMinMeterInterval);
}

void ConnectionHub::run()
{
    while (!mailbox_.stopRequested()) {
        std::vector<pollfd> fds = pollSet();
        const int ready = ::poll(fds.data(), fds.size(), pollTimeoutMs());
        // An interrupted poll() is no error: the event flags are skipped, but due work and
        // flushing still run.
        if (ready < 0 && errno != EINTR)
            return;
        if (ready > 0)
            serviceEvents(fds);
        runDueWork(Clock::now());
        flushAll();
        // Comes last, because serviceEvents() matches clients to poll slots by index, and output
        // of this round gets one send attempt first.
        dropClosed();
    }
}

std::vector<pollfd> ConnectionHub::pollSet() const
{
    std::vector<pollfd> fds;
    fds.push_back(pollfd{mailbox_.readFd(), POLLIN, 0});
    fds.push_back(pollfd{listenFd_, POLLIN, 0});
    for (const auto& client : clients_) {
        const short events = client->wantsWrite() ? POLLIN | POLLOUT : POLLIN;
        fds.push_back(pollfd{client->fd(), events, 0});
    }
    return fds;
}

// Sleeps until the next delayed answer or meter round, or forever.
int ConnectionHub::pollTimeoutMs() const
{
    auto next = Clock::time_point::max();
    for (const auto& client : clients_) {
        next = std::min(next, client->nextDeferred());
        if (client->session().meters().active())
            next = std::min(next, client->session().meters().nextDue());
        if (client->session().kmdpMeters().active())
            next = std::min(next, client->session().kmdpMeters().nextDue());
    }
    if (next == Clock::time_point::max())
        return -1;
    // Rounds up: with 0.4 ms left, rounding down would give a time-out of 0 and a busy loop until
    // the due time.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

void ConnectionHub::serviceEvents(const std::vector<pollfd>& fds)
{
    // Slot 2 is clients_[0], slot 4 is clients_[2]; nobody may remove a client before this loop is
    // done.
    for (std::size_t slot = kFirstClientSlot; slot < fds.size(); ++slot)
        serviceClient(*clients_[slot - kFirstClientSlot], fds[slot].revents);
    if (fds[kMailboxSlot].revents != 0)
        deliverPosted();
    if (fds[kListenSlot].revents != 0)
        acceptClients();
}

void ConnectionHub::serviceClient(ClientConnection& client, short events)
{
    // poll() reports POLLHUP and POLLERR unasked; the read that follows finds the end or error and
    // marks the client closing.
    if ((events & (POLLIN | POLLHUP | POLLERR)) != 0) {
        std::vector<std::string> lines;
        client.receive(lines);
        for (const auto& line : lines)
            handleLine(client, line);
    }
    if ((events & POLLOUT) != 0)
        client.flush();
}

void ConnectionHub::acceptClients()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && (errno == EINTR || errno == ECONNABORTED))
            continue;
        if (fd < 0)
            break;
        log_.recordAccepted();
        admit(fd);
    }
    log_.setClientCount(clients_.size());
}

void ConnectionHub::admit(int fd)
{
    // Such a connection counts as accepted but never enters clients_, so the client count does not
    // move.
    if (options_.fault == FaultMode::CloseOnAccept) {
        ::close(fd);
        return;
    }
    MeterStream meters(options_.meterInterval, options_.meterValueCount);
    KmdpMeterStream kmdpMeters(options_.meterInterval, options_.meterValueCount);
    clients_.push_back(
        std::make_unique<ClientConnection>(fd, ClientSession(std::move(meters), std::move(kmdpMeters))));
}

void ConnectionHub::deliverPosted()
{
    for (const auto& line : mailbox_.takeAll()) {
        responder_.absorb(line);
        sendToAll(line, nullptr);
    }
}

void ConnectionHub::handleLine(ClientConnection& client, const std::string& line)
{
    // One read can yield several lines; after close-after-line has marked the client, the rest are
    // neither logged nor answered.
    if (client.closing())
        return;
    log_.recordLine(line);
    client.countLine();
    if (!applyFault(client, line))
        answer(client, line);
}

// True when the fault mode took care of the line instead of an answer.
bool ConnectionHub::applyFault(ClientConnection& client, const std::string& line)
{
    switch (options_.fault) {
    case FaultMode::Silence:
        return true;
    case FaultMode::CloseAfterFirstLine:
        client.markClosing();
        return true;
    case FaultMode::Slow:
        // Answered later by runDueWork() through answer(), which skips applyFault() and so does
        // not delay the line again. The fixed delay keeps the deferred queue in due order.
        client.defer(line, Clock::now() + options_.slowDelay);
        return true;
    case FaultMode::Overlong:
        // handleLine() counts the line before this test, so 1 means the first line; later ones get
        // normal answers.
        if (client.linesReceived() != 1)
            return false;
        sendLine(client, overlongLine());
        return true;
    default:
        return false;
    }
}

void ConnectionHub::answer(ClientConnection& client, const std::string& line)
{
    if (options_.fault == FaultMode::Garbage) {
        // garbageLine() brings its own line end, so sendLine() would add a second.
        client.queue(garbageLine());
        return;
    }
    distribute(client, responder_.answer(line, client.session(), Clock::now()));
}

void ConnectionHub::distribute(ClientConnection& client, const DeviceResponder::Response& response)
{
    for (const auto& line : response.replies)
        sendLine(client, line);
    for (const auto& line : response.toOthers)
        sendToAll(line, &client);
    for (const auto& line : response.toAll)
        sendToAll(line, nullptr);
}

void ConnectionHub::sendLine(ClientConnection& client, const std::string& line)
{
    client.queue(line + "\n");
}

void ConnectionHub::sendToAll(const std::string& line, const ClientConnection* except)
{
    for (const auto& client : clients_) {
        if (client.get() != except)
            sendLine(*client, line);
    }
}

void ConnectionHub::runDueWork(Clock::time_point now)
{
    for (const auto& client : clients_) {
        for (const auto& line : client->takeDeferred(now))
            answer(*client, line);
        streamMeters(*client, now);
        streamKmdpMeters(*client, now);
    }
}

void ConnectionHub::streamKmdpMeters(ClientConnection& client, Clock::time_point now)
{
    // Taken before the destination is known, so datagrams without one are dropped, not kept for a
    // later round.
    const auto datagrams = client.session().kmdpMeters().takeDue(now);
    sockaddr_in to{};
    if (datagrams.empty() || !kmdpDestination(client, to))
        return;
    if (kmdpOut_.fd() < 0) {
        std::string error;
        if (!kmdpOut_.open(options_.address, 0, error))
            return;
    }
    for (const auto& datagram : datagrams) {
        // Replaces the port left by kmdpDestination(), which for a peer address is that of its TCP
        // connection.
        to.sin_port = htons(datagram.port);
        kmdpOut_.sendTo(datagram.bytes, to);
    }
}

// The meter host of the options, or else the peer of the connection.
bool ConnectionHub::kmdpDestination(const ClientConnection& client, sockaddr_in& to) const
{
    to = sockaddr_in{};
    to.sin_family = AF_INET;
    // inet_pton() takes only a numeric IPv4 address; a host name gives no destination.
    if (!options_.meterHost.empty())
        return ::inet_pton(AF_INET, options_.meterHost.c_str(), &to.sin_addr) == 1;
    socklen_t length = sizeof to;
    return ::getpeername(client.fd(), reinterpret_cast<sockaddr*>(&to), &length) == 0 && to.sin_family == AF_INET;
}

void ConnectionHub::streamMeters(ClientConnection& client, Clock::time_point now)
{
    // Due lines are taken even when the backlog then discards them, so a slow reader loses meter
    // values but not answers.
    const auto lines = client.session().meters().takeDueLines(now);
    if (client.unsentBytes() > kMaxMeterBacklog)
        return;
    for (const auto& line : lines)
        sendLine(client, line);
}

void ConnectionHub::flushAll()
{
    for (const auto& client : clients_) {
        if (client->wantsWrite())
            client->flush();
    }
}

void ConnectionHub::dropClosed()
{
    const auto before = clients_.size();
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [](const auto& client) { return client->closing(); }),
                   clients_.end());
    if (clients_.size() != before)
        log_.setClientCount(clients_.size());
}

// Random bytes that can never pass for a protocol line: the first byte
// lies outside ASCII, and no byte is a line end except the last.
std::string ConnectionHub::garbageLine()
{
    std::uniform_int_distribution<int> length(kMinGarbageBytes, kMaxGarbageBytes);
    std::uniform_int_distribution<int> byte(0x00, 0xFF);
    std::uniform_int_distribution<int> highByte(0x80, 0xFF);
    std::string line(1, static_cast<char>(highByte(random_)));
    // The drawn length counts the first byte but not the line end: a length of 8 gives 1 + 7 bytes
    // plus the newline.
    for (int count = length(random_); count > 1; --count) {
        const int value = byte(random_);
        line.push_back(static_cast<char>(value == '\n' ? 0x80 : value));
    }
    line.push_back('\n');
    return line;
}

std::string ConnectionHub::overlongLine()
{
    // 64 * 1024 + 1024 makes 66560 characters, and sendLine() adds the newline.
    return std::string(kOverlongLineBytes, 'X');
}

} // namespace devsim
