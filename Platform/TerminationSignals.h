#pragma once

#include "Platform/FileDescriptor.h"

#include <csignal>
#include <utility>

namespace Platform {

// Turns SIGTERM and SIGINT into a byte on a pipe, so that the program's
// event loop can end the run the way a normal quit does instead of the
// process dying on the spot. The handler only writes the signal number
// (async-signal-safe); the owner watches readHandle() and calls take().
// One object at a time; the earlier handlers come back when it goes, unless
// it was told to hold the signals until the process ends.
class TerminationSignals
{
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made; the signals then keep their
    // earlier handling.
    bool isActive() const { return m_read.get() >= 0; }
    // Readable once a signal came.
    int readHandle() const { return m_read.get(); }
    // Empties the pipe; the last signal number read, 0 when none was pending.
    int take();
    // For a quit that has begun: the two signals never end the process from
    // now on, not even once this object has gone (they are then dropped
    // until the process ends), so that a second signal cannot cut the
    // quit's teardown short. Whoever calls it bounds the teardown itself.
    void holdUntilExit() { m_holdUntilExit = true; }
    // Whether a signal came since the object was made (read anywhere, at
    // once, without the pipe): work that would keep the event loop from the
    // pipe for long (a page's layers drawn anew) is left undone.
    static bool hasArrived();

private:
    explicit TerminationSignals(std::pair<int, int> ends);

    FileDescriptor m_read;
    FileDescriptor m_write;
    struct sigaction m_previousTerminate {};
    struct sigaction m_previousInterrupt {};
    bool m_holdUntilExit = false;
};

} // namespace Platform
