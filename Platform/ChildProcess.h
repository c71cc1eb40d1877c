#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Platform {

// A helper program run as a child process that this process talks to over
// two pipes: what is written to input() is its standard input, what it
// writes to its standard output is read from output(); its standard error
// goes to /dev/null. It inherits no other descriptor of ours (every one
// from 3 up is closed in the child before the program starts) and none of
// our environment (it gets only the one it is started with), and it is
// killed (SIGKILL) when the thread that started it ends, so that it never
// outlives what talks to it. Between fork and exec the child makes only
// async-signal-safe calls. Both pipe ends are non-blocking and close on
// exec. Not copyable; destroying a running child kills and reaps it.
class ChildProcess
{
public:
    // How a child ended, from wait4.
    struct End
    {
        // The wait status (WIFEXITED, WIFSIGNALED...); -1 when it was
        // never started or could not be reaped.
        int status = -1;
        // The peak of its resident memory, in bytes.
        long long peakBytes = 0;
    };

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Starts `program` (a path; no search of PATH) with `arguments` and
    // exactly `environment` ("NAME=value" each). Not running when it could
    // not be started (no pipe, no process, or the program could not be
    // executed).
    static ChildProcess start(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment);
    // The variables of this process's environment named `names`, as
    // "NAME=value", for a child's environment.
    static std::vector<std::string> inherited(const std::vector<std::string>& names);

    bool running() const { return m_pid > 0; }
    // Whether a running child has ended already (it stays unreaped, for
    // kill() or finish() to reap).
    bool hasEnded() const;
    pid_t pid() const { return m_pid; }
    int input() const { return m_input; }
    int output() const { return m_output; }

    // Kills the child (SIGKILL), reaps it and closes the pipes; how it
    // ended. Nothing to do for one not running.
    End kill();
    // Closes its input (it sees the end of its requests) and reaps it once
    // it has ended; how it ended.
    End finish();

private:
    End reap();
    void closePipes();

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

} // namespace Platform
