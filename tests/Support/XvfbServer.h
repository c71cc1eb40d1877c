#pragma once

// A private X server for a test program: Xvfb on a display number it picks
// itself (-displayfd), listening on its local socket only, stopped with the
// object. Nothing runs when Xvfb is not installed (isRunning() is false and
// problem() says why), so that the tests that need it can skip cleanly.
#include <sys/types.h>

#include <string>

class XvfbServer
{
public:
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !m_display.empty(); }
    // ":N"
    const std::string& display() const { return m_display; }
    const std::string& problem() const { return m_problem; }

    // The program's path on PATH; empty when it is not there.
    static std::string findProgram(const char* name);

private:
    // Xvfb writes the display number and a newline once it accepts clients.
    static std::string readDisplay(int fd);

    pid_t m_pid = -1;
    std::string m_display;
    std::string m_problem;
};
