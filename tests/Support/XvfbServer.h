#pragma once

// A private X server for a test program: Xvfb on a display number it picks
// itself (-displayfd), listening on its local socket only, stopped with the
// object. Nothing runs when Xvfb is not installed (isRunning() is false and
// problem() says why), so that the tests that need it can skip cleanly.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>

class XvfbServer
{
public:
    XvfbServer(int width, int height)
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
    ~XvfbServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !m_display.empty(); }
    // ":N"
    const std::string& display() const { return m_display; }
    const std::string& problem() const { return m_problem; }

    // The program's path on PATH; empty when it is not there.
    static std::string findProgram(const char* name)
    {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path ? path : "/usr/bin:/bin");
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        return {};
    }

private:
    // Xvfb writes the display number and a newline once it accepts clients.
    static std::string readDisplay(int fd)
    {
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (::poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
                break;
            char c = 0;
            if (::read(fd, &c, 1) != 1)
                break;
            if (c == '\n')
                return number.empty() ? std::string() : ":" + number;
            number += c;
        }
        return {};
    }

    pid_t m_pid = -1;
    std::string m_display;
    std::string m_problem;
};
