// How the running kiosk ends on SIGTERM: the real program on the display of
// the environment, on the demo controller file with every demo device
// played at the demo's fixed addresses (the mixer by a simulator in this
// process, the others by devsim processes, as scripts/run does), the code
// typed with xdotool. The addresses are fixed, so run it in a network
// namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" bench/kiosk_quit_bench'
//
// A round waits until the kiosk holds its mixer connection and a few
// seconds more, sends SIGTERM and, in the second case, another SIGTERM
// 100 ms later, and takes:
//   acted_ms   from the first signal until the working folder is gone (the
//              quit has begun: the signal was acted on);
//   exit_ms    from the first signal until the process has ended;
//   clean      1 when the run ended normally with exit code 0, its working
//              folder gone and its mixer connection closed, else 0.
// Each figure is the median of the rounds, with the lowest and the highest.
//   QUIT_ROUNDS=n            rounds per case (default 5)
//   KIOSK_BENCH_BASELINE=P   another build of the kiosk (an older one: it
//                            needs the device specification folder beside
//                            it), measured in the same rounds; *_ratio is
//                            this build's median over the other's.

#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "DevsimProcesses.h"
#include "KioskBenchProcess.h"
#include "tests/Support/KioskEnvironment.h"
#include "RoundFigures.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// After the mixer is connected: the other devices' opening exchanges and
// the first page's reads are over.
constexpr auto kSettle = 5s;
constexpr auto kSecondSignalAfter = 100ms;
constexpr auto kQuitDeadline = 60s;

int rounds()
{
    return qEnvironmentVariableIsSet("QUIT_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("QUIT_ROUNDS")) : 5;
}

// The demo's devices, up for the whole bench.
struct Devices
{
    Devices()
    {
        devsim::SimulatorOptions options;
        options.address = "127.0.0.2";
        options.productName = DemoProject::DeviceModel;
        options.meters = true;
        mixer = std::make_unique<devsim::DeviceSimulator>(options);
        if (!mixer->start()) {
            error = "the demo mixer did not start: " + mixer->lastError();
            return;
        }
        for (int device = 0; device < DemoDevices::Count; ++device)
            if (!devsims.start(DemoDevices::devsimArguments(static_cast<DemoDevices::Device>(device)), error))
                return;
        devsims.start({"--protocol", "monitoring", "--address", DemoProject::MonitoringAddress, "--port",
                       std::to_string(DemoProject::MonitoringPort)},
                      error);
    }

    ~Devices() { mixer->stop(); }

    std::unique_ptr<devsim::DeviceSimulator> mixer;
    DevsimProcesses devsims;
    std::string error;
};

Devices* g_devices = nullptr;

struct Quit
{
    double actedMs = -1;
    double exitMs = -1;
    bool clean = false;
};

// One round of one build: the kiosk on the demo until it is at rest, then
// the signals; what the quit did, or nothing with `problem` set.
std::optional<Quit> quitRound(const QString& program, bool secondSignal, std::string& problem)
{
    QTemporaryDir home;
    const QString root = home.path();
    const QString file = root + QStringLiteral("/Demo.kqzc");
    int code = 0;
    if (!DemoProject::writeControllerFile(file.toStdString(), code)) {
        problem = "the demo file was not written: " + std::to_string(code);
        return std::nullopt;
    }
    QProcessEnvironment environment = KioskEnvironment::in(root);
    environment.insert(QStringLiteral("KORVAN_KXC_PORT"), QString::number(DemoDevices::KxcPort));
    QProcess kiosk;
    kiosk.setProcessEnvironment(environment);
    kiosk.setStandardOutputFile(QProcess::nullDevice());
    kiosk.setStandardErrorFile(root + QStringLiteral("/kiosk.log"));
    kiosk.start(program, {file});
    const auto end = [&kiosk] {
        if (kiosk.state() == QProcess::NotRunning)
            return;
        kiosk.kill();
        kiosk.waitForFinished(10000);
    };
    if (!kiosk.waitForStarted(10000)
        || !KioskBenchProcess::answerCodeQuestion(QStringLiteral("Demo.kqzc"), DemoProject::PowerUserCode)) {
        problem = "the kiosk did not start or its code question could not be answered";
        end();
        return std::nullopt;
    }
    if (!g_devices->mixer->waitForClientCount(1, 120s)) {
        problem = "the kiosk did not connect to the mixer";
        end();
        return std::nullopt;
    }
    std::this_thread::sleep_for(kSettle);
    const QDir working(root + QStringLiteral("/run/Korvan/DODazevuv"));
    const auto workingFolders = [&working] {
        return working.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    if (workingFolders() != 1) {
        problem = "the kiosk holds no working folder";
        end();
        return std::nullopt;
    }

    Quit quit;
    const pid_t pid = static_cast<pid_t>(kiosk.processId());
    const auto start = Clock::now();
    const auto since = [start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    ::kill(pid, SIGTERM);
    bool secondSent = !secondSignal;
    while (kiosk.state() != QProcess::NotRunning && Clock::now() - start < kQuitDeadline) {
        if (quit.actedMs < 0 && workingFolders() == 0)
            quit.actedMs = since();
        if (!secondSent && Clock::now() - start >= kSecondSignalAfter) {
            ::kill(pid, SIGTERM);
            secondSent = true;
        }
        kiosk.waitForFinished(1);
    }
    if (kiosk.state() != QProcess::NotRunning) {
        problem = "the kiosk did not end within the deadline";
        end();
        return std::nullopt;
    }
    quit.exitMs = since();
    if (quit.actedMs < 0 && workingFolders() == 0)
        quit.actedMs = quit.exitMs;
    quit.clean = kiosk.exitStatus() == QProcess::NormalExit && kiosk.exitCode() == 0 && workingFolders() == 0
                 && g_devices->mixer->waitForClientCount(0, 10s);
    if (!quit.clean)
        problem = "exit status " + std::string(kiosk.exitStatus() == QProcess::NormalExit ? "normal" : "crashed")
                  + ", code " + std::to_string(kiosk.exitCode()) + ", working folders left "
                  + std::to_string(workingFolders());
    // The next round starts without the link of this one.
    g_devices->mixer->waitForClientCount(0, 30s);
    return quit;
}

void BM_KioskQuit(benchmark::State& state, bool secondSignal)
{
    if (!g_devices->error.empty()) {
        state.SkipWithError(g_devices->error.c_str());
        return;
    }
    const QByteArray baselineProgram = qgetenv("KIOSK_BENCH_BASELINE");
    RoundFigures own;
    RoundFigures baseline;
    for (auto _ : state) {
        for (int round = 0, count = rounds(); round < count; ++round) {
            for (const bool ownBuild : {true, false}) {
                if (!ownBuild && baselineProgram.isEmpty())
                    continue;
                const QString program =
                    ownBuild ? QStringLiteral(KIOSK_EXECUTABLE) : QString::fromLocal8Bit(baselineProgram);
                std::string problem;
                const std::optional<Quit> quit = quitRound(program, secondSignal, problem);
                if (quit) {
                    RoundFigures& figures = ownBuild ? own : baseline;
                    figures.add("acted_ms", quit->actedMs);
                    figures.add("exit_ms", quit->exitMs);
                    figures.add("clean", quit->clean ? 1 : 0);
                }
                std::printf("%s, %s round %d: acted on %.0f ms, ended %.0f ms, %s%s%s; load average %s\n",
                            secondSignal ? "two signals" : "one signal", ownBuild ? "this build" : "baseline",
                            round + 1, quit ? quit->actedMs : -1.0, quit ? quit->exitMs : -1.0,
                            quit && quit->clean ? "clean" : "NOT clean", problem.empty() ? "" : ": ", problem.c_str(),
                            KioskBenchProcess::loadAverage().c_str());
                std::fflush(stdout);
            }
        }
    }
    own.report(state);
    if (!baselineProgram.isEmpty())
        own.reportRatios(state, baseline, {"acted_ms", "exit_ms", "clean"});
    state.SetLabel("load average " + KioskBenchProcess::loadAverage());
}

BENCHMARK_CAPTURE(BM_KioskQuit, one_signal, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_KioskQuit, second_signal_after_100ms, true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs a display: run under xvfb-run\n");
        return 2;
    }
    Devices devices;
    g_devices = &devices;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_devices = nullptr;
    return 0;
}
