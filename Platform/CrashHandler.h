#pragma once

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

namespace Platform {

// The last line of defence: when a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS) arrives or std::terminate runs, a short
// text report (the signal or reason, the faulting thread's backtrace and the
// map of loaded modules; never memory contents) is written with mode 0600 to
// a new file of the report folder, creating its missing folders with mode
// 0700. The file is named reportName + "_" + the crash's UTC time
// ("20261214-195300") + "_" + the process id + ".txt", so no crash
// overwrites an earlier report. Standard error then says where the report
// lies, and the process ends at once with exit code 1, without running
// static destructors in a damaged process.
//
// Installation keeps the folder small: of the reports there whose names
// start with reportFamily + "_" and end in ".txt", only the newest
// keptReports - 1 stay, so with the next crash's report the folder holds at
// most keptReports.
//
// Everything the handler does after a crash is async-signal-safe: the folder
// and the message are prepared at installation and the handler only uses
// system calls on fixed buffers. A second thread that crashes while the first
// one writes its report waits until the process ends.
class CrashHandler
{
public:
    struct Settings
    {
        std::filesystem::path reportFolder;
        std::string reportFamily; // shared by the reports of every version
        std::string reportName;   // reportFamily and this version's part
        std::string productName;
        std::size_t keptReports = 5;
    };

    // Installs the handler for the whole process (replacing an earlier one).
    // False, with nothing installed, when the folder is not absolute, the
    // name does not start with the family, or the texts do not fit the
    // handler's fixed buffers.
    static bool install(const Settings& settings);

    // The report's file name for a crash at `secondsSince1970` (UTC) in
    // process `processId`, written into `buffer` without allocating; false
    // when it does not fit `capacity`.
    static bool reportFileName(const char* reportName, long long secondsSince1970, long long processId,
                               char* buffer, std::size_t capacity);

    // The signals the handler takes: those a fault of the process raises.
    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
};

} // namespace Platform
