#pragma once

#include "Platform/FileDescriptor.h"

#include <csignal>
#include <utility>
#include <vector>

namespace Platform {

// Takes every signal whose default action would end the process, but the
// crash signals (CrashHandler::kSignals), so that none ends it on the spot:
// - the signals that ask the program to end (quitting()) become a byte on a
//   pipe, so that the program's event loop can end the run the way a
//   normal quit does. The handler only writes the signal number
//   (async-signal-safe); the owner watches readHandle() and calls take().
// - the signals that mean nothing to the program (dropped()) are caught by
//   a handler that does nothing.
// A signal whose disposition is not the default when the object is made
// is left as it is: one the program's starter has it ignore (nohup and
// SIGHUP, a background job of a shell and SIGINT), or one some other part
// of the process handles. Handlers that do nothing, not an ignored
// disposition, so that a program this one starts begins with the default
// dispositions. No other signal is touched (SIGCHLD among them).
// One object at a time; the earlier handling comes back when it goes,
// unless it was told to hold the signals until the process ends, and but
// for a signal some other part of the process has given a handling of its
// own meanwhile (the toolkit ignores SIGPIPE once it writes to a socket).
class TerminationSignals
{
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The signals that ask the program to end: SIGHUP (its terminal or
    // session went away), SIGINT and SIGQUIT (the terminal's keys),
    // SIGTERM, SIGXCPU (its processor-time limit is reached) and SIGPWR
    // (the power is failing).
    static std::vector<int> quitting();
    // The signals the program gives no meaning: SIGUSR1, SIGUSR2, SIGALRM,
    // SIGVTALRM, SIGPROF, SIGIO, SIGSTKFLT and the real-time signals; and
    // SIGPIPE and SIGXFSZ, whose write fails instead (EPIPE, EFBIG), which
    // the code that wrote handles.
    static std::vector<int> dropped();

    // False when the pipe could not be made; the signals that quit then keep
    // their earlier handling (the dropped ones are dropped all the same).
    bool isActive() const { return m_read.get() >= 0; }
    // Readable once a signal that quits came.
    int readHandle() const { return m_read.get(); }
    // Empties the pipe; the last signal number read, 0 when none was pending.
    int take();
    // For a quit that has begun: the signals never end the process from now
    // on, not even once this object has gone (they are then dropped until
    // the process ends), so that a second signal cannot cut the quit's
    // teardown short. Whoever calls it bounds the teardown itself.
    void holdUntilExit() { m_holdUntilExit = true; }
    // For a quit that has begun and whose teardown cannot be bounded: the
    // signals that quit get their earlier handling back, so that a further
    // one ends the process as it would without this object.
    void releaseQuitting();
    // Whether a signal that quits came since the object was made (read
    // anywhere, at once, without the pipe): work that would keep the event
    // loop from the pipe for long (a page's layers drawn anew) is left
    // undone.
    static bool hasArrived();

private:
    explicit TerminationSignals(std::pair<int, int> ends);
    // Puts the handler in place of the default disposition, if that is the
    // signal's.
    void takeOver(int signal, void (*handler)(int));

    FileDescriptor m_read;
    FileDescriptor m_write;
    // The signals taken, each with its earlier handling.
    std::vector<std::pair<int, struct sigaction>> m_taken;
    bool m_holdUntilExit = false;
};

} // namespace Platform
