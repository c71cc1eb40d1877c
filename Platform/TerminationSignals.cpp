#include "Platform/TerminationSignals.h"

#include <algorithm>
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

// A signal that quits: noted, and its number written to the pipe.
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

// A signal that means nothing to the program.
void onDropped(int)
{
}

// Puts the signal's earlier handling back, unless some other part of the
// process has set its own in place of this object's handler since (the
// toolkit ignores SIGPIPE once it writes to a socket): that one stays.
void giveBack(int signal, const struct sigaction& earlier)
{
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0
        || (current.sa_handler != onTermination && current.sa_handler != onDropped))
        return;
    ::sigaction(signal, &earlier, nullptr);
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

std::vector<int> TerminationSignals::quitting()
{
    return {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGPWR};
}

std::vector<int> TerminationSignals::dropped()
{
    std::vector<int> signals{SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGSTKFLT, SIGXFSZ};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        signals.push_back(signal);
    return signals;
}

TerminationSignals::TerminationSignals(std::pair<int, int> ends)
    : m_read(ends.first)
    , m_write(ends.second)
{
    if (isActive()) {
        signalled.store(false);
        signalPipe.store(m_write.get());
        for (const int signal : quitting())
            takeOver(signal, onTermination);
    }
    for (const int signal : dropped())
        takeOver(signal, onDropped);
}

void TerminationSignals::takeOver(int signal, void (*handler)(int))
{
    struct sigaction earlier {};
    if (::sigaction(signal, nullptr, &earlier) != 0 || (earlier.sa_flags & SA_SIGINFO) != 0
        || earlier.sa_handler != SIG_DFL)
        return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, nullptr) == 0)
        m_taken.emplace_back(signal, earlier);
}

TerminationSignals::~TerminationSignals()
{
    if (m_holdUntilExit) {
        // The handlers stay, and so does the pipe they write to, open and
        // unread until the process ends (a full pipe refuses the byte): a
        // handler running on another thread at this moment never writes
        // into a descriptor closed, and perhaps reused, under it, nor into
        // a pipe without a reader (SIGPIPE). An ignored disposition instead
        // would pass on to a program this one starts.
        [[maybe_unused]] const int read = m_read.release();
        [[maybe_unused]] const int write = m_write.release();
        return;
    }
    for (const auto& [signal, earlier] : m_taken)
        giveBack(signal, earlier);
    if (isActive()) {
        signalPipe.store(-1);
        signalled.store(false);
    }
}

void TerminationSignals::releaseQuitting()
{
    const std::vector<int> quits = quitting();
    std::vector<std::pair<int, struct sigaction>> kept;
    for (const auto& [signal, earlier] : m_taken) {
        if (std::find(quits.begin(), quits.end(), signal) != quits.end())
            giveBack(signal, earlier);
        else
            kept.emplace_back(signal, earlier);
    }
    m_taken = std::move(kept);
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
