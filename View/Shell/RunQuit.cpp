#include "View/Shell/RunQuit.h"

#include "Platform/TerminationSignals.h"
#include "View/Shell/MainWindow.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

// How long the rest of a run may take once its quit has begun. Stopping the
// devices takes up to about two seconds on the demo; a teardown that hangs
// still ends the process, which further signals no longer do.
constexpr std::chrono::seconds kTeardownLimit{20};
constexpr int kTeardownExitCode = 1;

} // namespace

RunQuit::RunQuit(Platform::TerminationSignals& signals, ArmDeadline armDeadline)
    : m_signals(signals)
    , m_armDeadline(std::move(armDeadline))
{
    if (!m_signals.isActive())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_signals.readHandle(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { onSignal(); });
}

RunQuit::~RunQuit() = default;

void RunQuit::setWindow(MainWindow* window)
{
    m_window = window;
}

void RunQuit::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    if (m_armDeadline(kTeardownLimit, kTeardownExitCode))
        m_signals.holdUntilExit();
    else
        m_signals.releaseQuitting();
}

void RunQuit::onSignal()
{
    // Once the quit has begun, further signals are only taken.
    if (m_signals.take() == 0 || m_begun)
        return;
    m_signalled = true;
    begin();
    if (m_window)
        m_window->prepareQuitWithoutOffer();
    // Every loop ends, the main one and any dialog's.
    QCoreApplication::exit(0);
}
