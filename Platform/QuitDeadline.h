#pragma once

#include <chrono>

namespace Platform {

// Bounds the end of a run once its quit has begun and signals no longer end
// it (TerminationSignals::holdUntilExit): if the process is still running
// when the limit has passed, whatever its threads are doing, it says so on
// standard error and ends at once with the exit code given (_exit: nothing
// more of the teardown runs). A process that ends in time never notices.
class QuitDeadline
{
public:
    // Starts the one countdown of the process; later calls leave it as it is
    // and answer true. The wait runs on a thread of its own that touches no
    // object of the program, so it may outlive them all. False when no
    // thread could be started: the end is then not bounded.
    static bool arm(std::chrono::steady_clock::duration limit, int exitCode) noexcept;
};

} // namespace Platform
