#pragma once

#include "Platform/QuitDeadline.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class MainWindow;
class QSocketNotifier;

namespace Platform {
class TerminationSignals;
}

// The quit of the program's run. It begins when a signal that asks the
// program to end comes (Platform::TerminationSignals) or when the run's
// window has closed; from then on no signal cuts the teardown short, and the
// teardown is bounded instead: a run still going 20 seconds after its quit
// began ends at once with exit code 1 (Platform::QuitDeadline). A signal
// ends every event loop, the main one and any dialog's, and the window,
// once there is one, quits without offering anything. GUI thread; made once
// the application object is.
class RunQuit
{
public:
    // How the bound is set: QuitDeadline::arm's signature and answer. A test
    // sees the bound this way without waiting it out.
    using ArmDeadline = std::function<bool(std::chrono::steady_clock::duration limit, int exitCode)>;

    explicit RunQuit(Platform::TerminationSignals& signals, ArmDeadline armDeadline = &Platform::QuitDeadline::arm);
    ~RunQuit();
    RunQuit(const RunQuit&) = delete;
    RunQuit& operator=(const RunQuit&) = delete;

    // The window a signal quits without asking anything.
    void setWindow(MainWindow* window);
    // Whether a signal began the quit.
    bool signalled() const { return m_signalled; }
    // Begins the quit, once: no further signal cuts the teardown short, and
    // the teardown is bounded. When the bound cannot be had (no thread for
    // it), a further signal that quits ends the process instead.
    void begin();

private:
    void onSignal();

    Platform::TerminationSignals& m_signals;
    ArmDeadline m_armDeadline;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QPointer<MainWindow> m_window;
    bool m_begun = false;
    bool m_signalled = false;
};
