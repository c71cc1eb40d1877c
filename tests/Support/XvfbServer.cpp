/*
 * Starts Xvfb as a child process, learns through a pipe which display it took, and ends the child
 * with the object. The constructor blocks until readDisplay has the number, the pipe closes or the
 * time is up. A step that fails leaves the display empty and its reason in m_problem; the
 * destructor goes by the process id alone.
 */
#include "tests/Support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

XvfbServer::XvfbServer(int width, int height)
{
    const std::string program = findProgram("Xvfb");
    if (program.empty()) {
        m_problem = "Xvfb is not installed (scripts/bootstrap installs it)";
        return;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        m_problem = "no pipe for the display number";
        return;
    }
    // Built before the fork, because the child may not allocate memory: 1280 by 800 gives
    // "1280x800x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_pid = ::fork();
    if (m_pid == 0) {
        // The child: only calls that are safe after fork, then exec.
        ::dup2(ends[1], 3); // dup2 clears close-on-exec on the copy
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(program.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    if (m_pid < 0) {
        ::close(ends[0]);
        m_problem = "fork failed";
        return;
    }
    m_display = readDisplay(ends[0]);
    ::close(ends[0]);
    if (m_display.empty())
        m_problem = "Xvfb gave no display number within 10 s";
}

XvfbServer::~XvfbServer()
{
    // Holds too when the child ran but gave no number, so that it is still stopped and reaped.
    // kill with -1 would signal every process it may.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::string XvfbServer::findProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string XvfbServer::readDisplay(int fd)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (::poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
            break;
        char c = 0;
        // The parent has closed its writing end, so a child that exits ends the pipe and the wait
        // at once. "99" and a newline give ":99".
        if (::read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return number.empty() ? std::string() : ":" + number;
        number += c;
    }
    return {};
}
