#include "Platform/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the pipe handle must be usable in a signal handler");
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag must be usable in a signal handler");

void onTermination(int signal)
{
    const int saved = errno;
    signalled.store(true);
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // A full pipe already holds a pending signal; nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

std::pair<int, int> makePipe()
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return {-1, -1};
    return {ends[0], ends[1]};
}

} // namespace

TerminationSignals::TerminationSignals()
    : TerminationSignals(makePipe())
{
}

TerminationSignals::TerminationSignals(std::pair<int, int> ends)
    : m_read(ends.first)
    , m_write(ends.second)
{
    if (!isActive())
        return;
    signalled.store(false);
    signalPipe.store(m_write.get());
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_previousTerminate);
    ::sigaction(SIGINT, &action, &m_previousInterrupt);
}

TerminationSignals::~TerminationSignals()
{
    if (!isActive())
        return;
    if (m_holdUntilExit) {
        // The handler stays, and so does the pipe it writes to, open and
        // unread until the process ends (a full pipe refuses the byte): a
        // handler running on another thread at this moment never writes
        // into a descriptor closed, and perhaps reused, under it, nor into
        // a pipe without a reader (SIGPIPE). An ignored disposition instead
        // would pass on to a program this one starts.
        [[maybe_unused]] const int read = m_read.release();
        [[maybe_unused]] const int write = m_write.release();
        return;
    }
    ::sigaction(SIGTERM, &m_previousTerminate, nullptr);
    ::sigaction(SIGINT, &m_previousInterrupt, nullptr);
    signalPipe.store(-1);
    signalled.store(false);
}

bool TerminationSignals::hasArrived()
{
    return signalled.load();
}

int TerminationSignals::take()
{
    int last = 0;
    unsigned char number = 0;
    while (isActive() && ::read(m_read.get(), &number, 1) == 1)
        last = number;
    return last;
}

} // namespace Platform
