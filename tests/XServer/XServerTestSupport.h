#pragma once

#include "tests/Support/XvfbServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Xlib's macros that clash with the names of the test code.
#undef None
#undef Bool
#undef Status
#undef Always
#undef Success

namespace XServerTest {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// The program's X server; null while listing tests.
inline XvfbServer*& server()
{
    static XvfbServer* running = nullptr;
    return running;
}

// Skips the test when no X server runs or a tool is missing.
#define SKIP_WITHOUT_X_SERVER(...)                                                                      \
    do {                                                                                                \
        if (!XServerTest::server() || !XServerTest::server()->isRunning())                              \
            GTEST_SKIP() << (XServerTest::server() ? XServerTest::server()->problem() : "no X server"); \
        for (const char* tool : std::vector<const char*>{__VA_ARGS__})                                  \
            if (XvfbServer::findProgram(tool).empty())                                                  \
                GTEST_SKIP() << tool << " is not installed (scripts/bootstrap installs it)";            \
    } while (false)

// Runs the program's events until the condition holds or the deadline
// passes; the condition's last answer.
inline bool processEventsUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadline.count())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs xdotool with the arguments on the test's X server; its exit code.
inline int xdotool(const std::string& arguments)
{
    const std::string command = "DISPLAY=" + server()->display() + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The id of a visible top-level window whose name starts with `start` (a
// regular expression), once one shows; empty when none did in time. The
// deadline is generous: the kiosk may run many times slower under
// ThreadSanitizer on a loaded machine, and a passing run never waits it out.
inline std::string windowNamed(const std::string& start,
                               std::chrono::seconds deadline = std::chrono::seconds(120))
{
    const std::string command =
        "DISPLAY=" + server()->display() + " xdotool search --onlyvisible --name '^" + start + "' 2>/dev/null";
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        std::string found;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, pipe))
                found = line;
            ::pclose(pipe);
        }
        while (!found.empty() && (found.back() == '\n' || found.back() == '\r'))
            found.pop_back();
        if (!found.empty())
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // polls for the window; nothing is sent
    }
    return {};
}

// A second X client: another program on the same screen, or the window
// manager with its shortcuts.
class OtherClient
{
public:
    OtherClient() : m_display(XOpenDisplay(server()->display().c_str())) {}
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool isConnected() const { return m_display != nullptr; }
    Display* display() const { return m_display; }

    // Whether this client could take the keyboard now: an active grab of
    // another client refuses it. A successful probe lets go at once.
    bool canGrabKeyboard()
    {
        const int result = XGrabKeyboard(m_display, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync,
                                         CurrentTime);
        if (result == GrabSuccess)
            XUngrabKeyboard(m_display, CurrentTime);
        XSync(m_display, False);
        return result == GrabSuccess;
    }

private:
    Display* m_display;
};

} // namespace XServerTest
