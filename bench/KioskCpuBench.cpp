// CPU share of the running kiosk on the demo page while the demo mixer
// sends value notifications: idle, 2,000 and 5,000 per second. The kiosk is
// the real program in a child process on the display of the environment
// (run under xvfb-run, with xdotool to answer the kiosk's code question);
// the simulated mixer runs in this process at the demo's fixed address
// 127.0.0.2, so run it where that address is free, e.g. in a network
// namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" bench/kiosk_cpu_bench'  The notifications alternate
// between the two parameters the demo page binds (channel 1 on and level),
// every one a new value. The figure is the child's user + system time over
// the wall time of the window, from /proc.

#include "tools/demofile/DemoProject.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "RoundFigures.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kWindow = 10s;

// User + system seconds of a process, from /proc/<pid>/stat.
double cpuSeconds(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    // Fields 3.. after the name: utime is the 14th field, stime the 15th.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14 || index == 15)
            ticks += std::stod(field);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

struct Demo
{
    Demo()
    {
        devsim::SimulatorOptions options;
        options.address = "127.0.0.2";
        options.productName = DemoProject::DeviceModel;
        mixer = std::make_unique<devsim::DeviceSimulator>(options);
        if (!mixer->start())
            error = "the demo mixer did not start: " + mixer->lastError();
        const std::string file = folder.filePath(QStringLiteral("demo.kqzc")).toStdString();
        int code = 0;
        if (error.empty() && !DemoProject::writeControllerFile(file, code))
            error = "the demo file was not written: " + std::to_string(code);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains(QStringLiteral("DISPLAY")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        kiosk.setProcessEnvironment(environment);
        kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (error.empty()) {
            kiosk.start(QStringLiteral(KIOSK_EXECUTABLE), {QString::fromStdString(file)});
            if (!kiosk.waitForStarted(10000))
                error = "the kiosk did not start";
            else if (!answerCodeQuestion())
                error = "the kiosk's code question could not be answered (xdotool, a display)";
            else if (!mixer->waitForClientCount(1, 30s))
                error = "the kiosk did not connect to the demo mixer";
            else
                std::this_thread::sleep_for(3s);
        }
    }
    ~Demo()
    {
        kiosk.terminate();
        if (!kiosk.waitForFinished(5000))
            kiosk.kill();
        kiosk.waitForFinished(5000);
        mixer->stop();
    }

    // The kiosk asks for the code of the file it opens: the power user's
    // code, typed once on the display, then its OK button clicked (where the
    // dialog stands on a 1920 x 1080 screen).
    static bool answerCodeQuestion()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        std::this_thread::sleep_for(8s);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"),
                                  QString::fromLatin1(DemoProject::PowerUserCode)}) == 0 &&
               QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("936"),
                                                             QStringLiteral("576"), QStringLiteral("click"),
                                                             QStringLiteral("1")}) == 0;
    }

    // The kiosk's CPU share over the window while `rate` notifications a
    // second are sent (0: none).
    double cpuShare(int rate)
    {
        const qint64 pid = kiosk.processId();
        std::atomic<bool> stop {false};
        std::thread sender([&] {
            if (rate <= 0)
                return;
            const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
            auto next = Clock::now();
            for (long i = 0; !stop.load(); ++i) {
                std::this_thread::sleep_until(next);
                next += period;
                const bool level = i % 2 == 0;
                // Level: the twelve steps of the fader table in turn; on: alternating.
                static const std::array<int, 12> levels = {-32768, -6000, -5000, -4000, -3000, -2000,
                                                           -1500,  -1000, -500,  0,     500,   1000};
                const std::string value = level ? std::to_string(levels[std::size_t((i / 2) % 12)])
                                                : std::to_string((i / 2) % 2);
                mixer->notify(std::string("NOTIFY set ") +
                              (level ? DemoProject::ChannelLevelAddress : DemoProject::ChannelOnAddress) + " " +
                              value);
            }
        });
        const double before = cpuSeconds(pid);
        const auto start = Clock::now();
        std::this_thread::sleep_for(kWindow);
        const double used = cpuSeconds(pid) - before;
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        stop = true;
        sender.join();
        return used / wall;
    }

    QTemporaryDir folder;
    std::unique_ptr<devsim::DeviceSimulator> mixer;
    QProcess kiosk;
    std::string error;
};

Demo* g_demo = nullptr;

void BM_KioskCpuOnTheDemoPage(benchmark::State& state)
{
    if (!g_demo->error.empty()) {
        state.SkipWithError(g_demo->error.c_str());
        return;
    }
    RoundFigures figures;
    for (auto _ : state)
        figures.add("cpu_share", g_demo->cpuShare(int(state.range(0))));
    figures.report(state);
}

} // namespace

BENCHMARK(BM_KioskCpuOnTheDemoPage)
    ->Arg(0)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Demo demo;
    g_demo = &demo;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_demo = nullptr;
    return 0;
}
