#include "Platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace Platform {

namespace {

void closeQuietly(int& fd)
{
    if (fd >= 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = -1;
    }
}

// Closes every descriptor from `first` to `last` (both included) in the
// child: close_range where the kernel has it, else one by one up to the
// limit read before the fork.
void closeRange(int first, int last, int openMax)
{
    if (first > last)
        return;
    if (::syscall(SYS_close_range, static_cast<unsigned>(first), static_cast<unsigned>(last), 0u) == 0)
        return;
    for (int fd = first; fd <= last && fd < openMax; ++fd)
        ::close(fd);
}

// The child's side, up to exec: async-signal-safe calls only. Reports the
// errno of a failure on `report` (closed on exec) and ends.
[[noreturn]] void becomeChild(pid_t parent, int requests, int answers, int report, const char* program,
                              char* const* argv, char* const* envp, int openMax)
{
    int error = 0;
    // Killed when the thread that started it ends; and at once when that
    // happened before this line.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &plain, nullptr);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (::dup2(requests, 0) < 0 || ::dup2(answers, 1) < 0 || quiet < 0 || ::dup2(quiet, 2) < 0) {
        error = errno;
    } else {
        // The three standard descriptors stay (dup2 clears close-on-exec);
        // everything else goes but the report pipe, closed by exec.
        const int low = report < quiet ? report : quiet;
        const int high = report < quiet ? quiet : report;
        closeRange(3, low - 1, openMax);
        closeRange(low + 1, high - 1, openMax);
        closeRange(high + 1, INT_MAX, openMax);
        ::execve(program, argv, envp);
        error = errno;
    }
    while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

} // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1))
    , m_input(std::exchange(other.m_input, -1))
    , m_output(std::exchange(other.m_output, -1))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        kill();
        m_pid = std::exchange(other.m_pid, -1);
        m_input = std::exchange(other.m_input, -1);
        m_output = std::exchange(other.m_output, -1);
    }
    return *this;
}

ChildProcess::~ChildProcess()
{
    kill();
}

ChildProcess ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment)
{
    ChildProcess child;
    // Everything the child needs is made before the fork: it allocates
    // nothing after it.
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    rlimit files {};
    const int openMax = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < rlim_t(INT_MAX)
                            ? static_cast<int>(files.rlim_cur)
                            : 65536;

    int requests[2] = {-1, -1};
    int answers[2] = {-1, -1};
    int report[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int* pair : {requests, answers, report}) {
            closeQuietly(pair[0]);
            closeQuietly(pair[1]);
        }
    };
    if (::pipe2(requests, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        closeAll();
        return child;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        closeAll();
        return child;
    }
    if (pid == 0)
        becomeChild(parent, requests[0], answers[1], report[1], argv[0], argv.data(), envp.data(), openMax);
    closeQuietly(requests[0]);
    closeQuietly(answers[1]);
    closeQuietly(report[1]);
    child.m_pid = pid;
    child.m_input = requests[1];
    child.m_output = answers[0];
    // The report pipe ends at exec (nothing read) or carries the errno of
    // a child that could not start the program.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    closeQuietly(report[0]);
    if (got != 0) {
        child.kill();
        return child;
    }
    ::fcntl(child.m_input, F_SETFL, ::fcntl(child.m_input, F_GETFL) | O_NONBLOCK);
    ::fcntl(child.m_output, F_SETFL, ::fcntl(child.m_output, F_GETFL) | O_NONBLOCK);
    return child;
}

std::vector<std::string> ChildProcess::inherited(const std::vector<std::string>& names)
{
    std::vector<std::string> variables;
    for (const std::string& name : names) {
        if (const char* value = std::getenv(name.c_str()))
            variables.push_back(name + "=" + value);
    }
    return variables;
}

void ChildProcess::closePipes()
{
    closeQuietly(m_input);
    closeQuietly(m_output);
}

ChildProcess::End ChildProcess::reap()
{
    End end;
    rusage usage {};
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::wait4(m_pid, &status, 0, &usage);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == m_pid) {
        end.status = status;
        end.peakBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    }
    m_pid = -1;
    return end;
}

bool ChildProcess::hasEnded() const
{
    if (m_pid <= 0)
        return false;
    siginfo_t info {};
    int waited = 0;
    do {
        waited = ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (waited < 0 && errno == EINTR);
    return waited == 0 && info.si_pid == m_pid;
}

ChildProcess::End ChildProcess::kill()
{
    if (m_pid <= 0) {
        closePipes();
        return End();
    }
    ::kill(m_pid, SIGKILL);
    closePipes();
    return reap();
}

ChildProcess::End ChildProcess::finish()
{
    if (m_pid <= 0) {
        closePipes();
        return End();
    }
    closePipes();
    return reap();
}

} // namespace Platform
