#include "Controller/Communications/DAZ/DAZCommunication.h"

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/DAZ/IDazCommDelegate.h"
#include "Controller/Communications/Transport/KeepAliveClock.h"
#include "Controller/Communications/Transport/ThreadManager.h"
#include "Platform/IPv4Address.h"
#include "Platform/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <sys/socket.h>

namespace TRLN_Communications {

using Platform::Socket;

namespace {

constexpr std::size_t kBufferSize = DAZCommunication::kReceiveBufferSize;

} // namespace

DAZCommunication::DAZCommunication(ICommunicationDelegate* delegate, IDazCommDelegate* keepAliveDelegate)
    : TCPCommunication(delegate)
    , keepAliveDelegate_(keepAliveDelegate)
{
}

DAZCommunication::~DAZCommunication()
{
    DAZCommunication::terminate();
}

bool DAZCommunication::sendThread()
{
    return keepAliveDelegate_ == nullptr || keepAliveDelegate_->trySendKeepAlive();
}

// One cycle delivers the next line and then the further lines that are
// buffered already, up to kLinesPerCycle, without reading the socket again.
// When no whole line is left and the last read brought only a trickle of a
// stream, the gathering pause lets the next lines come in before the next
// read.
bool DAZCommunication::receiveThread()
{
    Trace::enterFunction("receiveThread");
    m_receiveThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    std::string_view line;
    const bool received = hasSocket() && readLine(line);
    if (!received)
        stopThreads(); // the connection is lost; later cycles would only fail again
    if (delegate() != nullptr) {
        if (received) {
            delegate()->dataReceived(line.data(), line.size());
            for (int more = 1; more < kLinesPerCycle && messageWaiting() && readLine(line); ++more)
                delegate()->dataReceived(line.data(), line.size());
            if (m_lastRead < kTrickleBytes && m_lastReadStreams && !messageWaiting() && m_gatherPause)
                m_gatherPause();
        } else {
            delegate()->failedToReceive();
        }
    }
    Trace::leaveFunction("receiveThread");
    return received;
}

void DAZCommunication::setSilenceLimit(std::chrono::milliseconds limit,
                                       std::function<ProtocolTimeouts::Clock::time_point()> now)
{
    m_silenceLimit = limit;
    if (now)
        m_now = std::move(now);
}

void DAZCommunication::setGatherPause(std::function<void()> pause)
{
    m_gatherPause = std::move(pause);
}

void DAZCommunication::initialize(std::uint32_t ipAddress, std::uint16_t port)
{
    Trace::enterFunction("initialize");
    m_lastByte = m_now();
    m_lastAnswer = m_lastByte;
    TCPCommunication::initialize(Platform::IPv4Address::toNetworkOrder(ipAddress), port);
    createThreadManager(kKeepAlivePeriodMs, 0, false);
    threadManager()->setSendClock(&KeepAliveClock::shared());
    Trace::leaveFunction("initialize");
}

int DAZCommunication::receive(Socket&, std::vector<char>& line)
{
    line.clear();
    std::string_view next;
    if (!hasSocket() || !readLine(next))
        return -1;
    line.assign(next.begin(), next.end());
    return static_cast<int>(line.size());
}

bool DAZCommunication::messageWaiting() const
{
    return m_end > m_begin && std::memchr(m_buffer.get() + m_begin, '\n', m_end - m_begin) != nullptr;
}

bool DAZCommunication::onReceiveThread() const
{
    return m_receiveThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void DAZCommunication::noteAnswer()
{
    m_lastAnswer = m_now();
}

bool DAZCommunication::answerDue() const
{
    const std::chrono::milliseconds period(kKeepAlivePeriodMs);
    return m_now() - m_lastAnswer.load() >= m_silenceLimit - period - kAnswerAllowance;
}

bool DAZCommunication::readLine(std::string_view& line)
{
    for (;;) {
        if (const char* newline = findNewline()) {
            const char* start = m_buffer.get() + m_begin;
            const auto length = static_cast<std::size_t>(newline - start) + 1;
            if (length > kMaxLineLength)
                return false;
            line = std::string_view(start, length);
            m_begin += length;
            m_searched = m_begin;
            return true;
        }
        if (m_end - m_begin >= kMaxLineLength || !fill())
            return false;
    }
}

const char* DAZCommunication::findNewline()
{
    if (m_searched == m_end)
        return nullptr;
    const char* found = static_cast<const char*>(
        std::memchr(m_buffer.get() + m_searched, '\n', m_end - m_searched));
    m_searched = found ? static_cast<std::size_t>(found - m_buffer.get()) : m_end;
    return found;
}

bool DAZCommunication::fill()
{
    if (!m_buffer) {
        // The buffer is taken only once the device has sent something: a
        // peer that never answers costs none.
        if (!waitForBytes())
            return false;
        void* pages = ::mmap(nullptr, kBufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            return false;
        m_buffer.reset(static_cast<char*>(pages));
    }
    // The unread bytes move to the front when the room behind them runs
    // short, and the next read starts at the front whenever every byte has
    // been handed out: a link that lives for weeks touches only the pages
    // its largest burst needs, not the whole buffer a line at a time.
    if (m_begin == m_end || kBufferSize - m_end < kReadSize) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_searched -= m_begin;
        m_begin = 0;
    }
    for (;;) {
        const ssize_t got = socket().receive(m_buffer.get() + m_end, kBufferSize - m_end, MSG_DONTWAIT);
        if (got > 0) {
            const ProtocolTimeouts::Clock::time_point now = m_now();
            m_end += static_cast<std::size_t>(got);
            m_lastRead = static_cast<std::size_t>(got);
            m_lastReadStreams = now - m_lastByte < kStreamGap;
            m_lastByte = now;
            return true;
        }
        if (got == 0 || !Socket::isWouldBlock(errno))
            return false; // closed by the device, or a socket error
        if (!waitForBytes())
            return false;
    }
}

void DAZCommunication::ReleasePages::operator()(char* pages) const
{
    ::munmap(pages, kBufferSize);
}

const void* DAZCommunication::receiveBufferPages() const
{
    return m_buffer.get();
}

// The silence counts from the last answer, not from this wait: time spent
// handing lines over counts too. Once the limit has passed, bytes that came
// meanwhile are still read: they may hold an answer. The limit is read on
// the link's clock: a wait that ends before that clock has passed it (the
// wait runs on the system's own) is followed by a wait for the rest.
bool DAZCommunication::waitForBytes()
{
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(m_lastAnswer.load() + m_silenceLimit - m_now());
        const Socket::WaitResult ready = socket().waitReadable(std::max(left, std::chrono::milliseconds(0)));
        if (ready != Socket::WaitResult::TimedOut)
            return ready == Socket::WaitResult::Ready;
        if (m_now() - m_lastAnswer.load() >= m_silenceLimit) {
            noteSilence();
            return false;
        }
    }
}

} // namespace TRLN_Communications
