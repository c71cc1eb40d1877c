#include "Platform/CrashHandler.h"
#include "Platform/TerminationSignals.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// What a signal does to a process.
enum class Fate { Ends, Quits, Dropped, Other };

std::string toString(Fate fate)
{
    switch (fate) {
    case Fate::Ends: return "ends the process";
    case Fate::Quits: return "quits (its number on the pipe)";
    case Fate::Dropped: return "is dropped";
    case Fate::Other: return "something else";
    }
    return "";
}

std::string nameOf(int signal)
{
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

template <class Signals>
bool among(const Signals& signals, int signal)
{
    return std::find(std::begin(signals), std::end(signals), signal) != std::end(signals);
}

// The signals a program may handle: all but SIGKILL and SIGSTOP, and but
// those the C library keeps for itself below SIGRTMIN.
std::vector<int> handleableSignals()
{
    std::vector<int> signals;
    for (int signal = 1; signal <= SIGRTMAX; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP && (signal < 32 || signal >= SIGRTMIN))
            signals.push_back(signal);
    return signals;
}

// Runs `body` in a child that dumps no core, and tells how it ended: the
// signal that ended it, else its exit code (a stopped child is ended and
// counts as not ended by the signal).
struct Ending
{
    bool bySignal = false;
    int code = 0;
};

template <class Body>
Ending inChild(Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_DUMPABLE, 0);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return {false, -1};
    }
    return WIFSIGNALED(status) ? Ending{true, WTERMSIG(status)} : Ending{false, WEXITSTATUS(status)};
}

bool endsByDefault(int signal)
{
    return inChild([signal] {
               std::signal(signal, SIG_DFL);
               ::raise(signal);
               return 0;
           })
        .bySignal;
}

// What the signal does to a process, started with the signal's default
// disposition, that holds the signals' object.
Fate fateOf(int signal)
{
    const Ending ending = inChild([signal] {
        std::signal(signal, SIG_DFL);
        Platform::TerminationSignals signals;
        ::raise(signal);
        const bool arrived = Platform::TerminationSignals::hasArrived();
        const int taken = signals.take();
        const int takenAgain = signals.take();
        if (takenAgain != 0)
            return 3;
        if (taken == signal && arrived)
            return 1;
        return taken == 0 && !arrived ? 2 : 3;
    });
    if (ending.bySignal)
        return Fate::Ends;
    return ending.code == 1 ? Fate::Quits : ending.code == 2 ? Fate::Dropped : Fate::Other;
}

struct sigaction dispositionOf(int signal)
{
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action;
}

bool sameDisposition(const struct sigaction& a, const struct sigaction& b)
{
    return a.sa_handler == b.sa_handler && (a.sa_flags & SA_SIGINFO) == (b.sa_flags & SA_SIGINFO);
}

bool isDefault(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// The signals the program quits on; every other signal that would end it,
// but the crash signals, is dropped.
const int kQuitting[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGPWR};

int customHandled = 0;
void countCustom(int)
{
    ++customHandled;
}

} // namespace

// Every signal whose default ends a process, but the crash handler's, ends
// the process holding the object no more: the signals that ask it to end
// arrive on the pipe as their number (each once), the others leave no
// trace.
TEST(TerminationSignals, EverySignalThatWouldEndTheProcessQuitsOrIsDropped)
{
    ASSERT_TRUE(endsByDefault(SIGTERM)) << "the children tell how a signal ends them";
    for (const int signal : handleableSignals()) {
        if (among(Platform::CrashHandler::kSignals, signal) || !endsByDefault(signal))
            continue;
        const bool quits = among(kQuitting, signal);
        EXPECT_EQ(toString(fateOf(signal)), toString(quits ? Fate::Quits : Fate::Dropped)) << nameOf(signal);
        EXPECT_EQ(among(Platform::TerminationSignals::quitting(), signal), quits) << nameOf(signal);
        EXPECT_EQ(among(Platform::TerminationSignals::dropped(), signal), !quits) << nameOf(signal);
    }
}

// The object takes no signal that ends no process (SIGCHLD, SIGWINCH, the
// stops), and none whose disposition is not the default: one the process
// was started ignoring (nohup's SIGHUP) or one something else handles.
// Once it goes, every disposition is what it was before, but one that
// something else set meanwhile (the toolkit ignoring SIGPIPE), which stays.
TEST(TerminationSignals, LeavesOtherSignalsAndOtherHandlingAsTheyWere)
{
    const struct sigaction hangUpBefore = dispositionOf(SIGHUP);
    const struct sigaction userBefore = dispositionOf(SIGUSR1);
    const struct sigaction pipeBefore = dispositionOf(SIGPIPE);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGUSR1, countCustom);
    const std::vector<int> signalsAll = handleableSignals();
    std::vector<struct sigaction> before;
    for (const int signal : signalsAll)
        before.push_back(dispositionOf(signal));
    {
        Platform::TerminationSignals signals;
        ASSERT_TRUE(signals.isActive());
        for (std::size_t i = 0; i < signalsAll.size(); ++i) {
            const int signal = signalsAll[i];
            const bool taken = isDefault(before[i])
                               && (among(Platform::TerminationSignals::quitting(), signal)
                                   || among(Platform::TerminationSignals::dropped(), signal));
            EXPECT_EQ(sameDisposition(dispositionOf(signal), before[i]), !taken) << nameOf(signal);
        }
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(::raise(SIGUSR1), 0);
        EXPECT_EQ(signals.take(), 0);
        EXPECT_EQ(customHandled, 1);
        std::signal(SIGPIPE, SIG_IGN);
    }
    EXPECT_EQ(dispositionOf(SIGPIPE).sa_handler, SIG_IGN) << "set while the object lived";
    for (std::size_t i = 0; i < signalsAll.size(); ++i) {
        if (signalsAll[i] != SIGPIPE) {
            EXPECT_TRUE(sameDisposition(dispositionOf(signalsAll[i]), before[i])) << nameOf(signalsAll[i]);
        }
    }
    ::sigaction(SIGHUP, &hangUpBefore, nullptr);
    ::sigaction(SIGUSR1, &userBefore, nullptr);
    ::sigaction(SIGPIPE, &pipeBefore, nullptr);
}

// Once a quit has begun the signals are held: none ends the process, while
// the object lives nor after it has gone, however many come (the pipe
// nobody reads any more fills up and refuses the rest without blocking the
// handler).
TEST(TerminationSignalsDeathTest, HeldSignalsNeverEndTheProcess)
{
    EXPECT_EXIT(
        {
            {
                Platform::TerminationSignals signals;
                signals.holdUntilExit();
                ::raise(SIGTERM);
            }
            std::vector<int> all = Platform::TerminationSignals::quitting();
            const std::vector<int> dropped = Platform::TerminationSignals::dropped();
            all.insert(all.end(), dropped.begin(), dropped.end());
            for (int i = 0; i < 70000; ++i)
                ::raise(all[std::size_t(i) % all.size()]);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
