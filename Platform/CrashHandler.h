#pragma once

#include <filesystem>
#include <string>

namespace Platform {

// The last line of defence: when a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS) arrives or std::terminate runs, a short
// text report (the signal or reason, the faulting thread's backtrace and the
// map of loaded modules; never memory contents) is written with mode 0600 to
// the report file, creating its missing folders with mode 0700. Standard
// error then says where the report lies, and the process ends at once with
// exit code 1, without running static destructors in a damaged process.
//
// Everything the handler does after a crash is async-signal-safe: the path
// and the message are prepared at installation and the handler only uses
// system calls on fixed buffers. A second thread that crashes while the first
// one writes its report waits until the process ends.
class CrashHandler
{
public:
    struct Settings
    {
        std::filesystem::path reportFile;
        std::string productName;
    };

    // Installs the handler for the whole process (replacing an earlier one).
    // False, with nothing installed, when the path or the name does not fit
    // the handler's fixed buffers.
    static bool install(const Settings& settings);
};

} // namespace Platform
