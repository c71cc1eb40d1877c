// The address space the running kiosk reserves for its devices and their
// threads: the real kiosk on the display of the environment (run it under
// xvfb-run, in a network namespace of its own: the mixers' addresses are
// fixed) opening a page of 0, 100 or 1,000 DAZ mixers on loopback addresses,
// each answered by a simulator in this process:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" bench/kiosk_threads_bench'
//
// A round starts the kiosk on the case's file, types the code, waits until
// every mixer holds its connection and a few seconds more, and reads from
// /proc: the kiosk's address space (VmSize), its resident memory (VmRSS), its
// threads, and the address space per device and per thread beyond the case
// without devices. Each figure is the median of the rounds with the lowest
// and the highest.
//   THREADS_ROUNDS=n           rounds per case (default 3)
//   KIOSK_BENCH_BASELINE=P     another build of the kiosk (an older one: it
//                              needs the device specification folder beside
//                              it), measured in the same rounds; *_ratio is
//                              this build's median over the other's.
// bench/kiosk_threads_bench --write N FILE writes the file of N mixers and
// ends (to run a kiosk on it by hand, under an address-space limit).

#include "tests/Support/ManyMixersFile.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "KioskBenchProcess.h"
#include "RoundFigures.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const int kCounts[] = {0, 100, 1000};
constexpr auto kPageDeadline = 120s;
constexpr auto kConnectDeadline = 300s;
// After the last mixer is connected: the opening exchanges and the first
// values are over, the threads are at rest.
constexpr auto kSettle = 5s;

struct Figures
{
    RoundFigures own;
    RoundFigures baseline;
};
std::map<int, Figures> g_figures;

// VmSize, VmRSS and Threads of a process.
struct ProcessStatus
{
    double vmSizeMiB = 0;
    double residentMiB = 0;
    double threads = 0;
};

ProcessStatus statusOf(qint64 pid)
{
    ProcessStatus status;
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (file >> word) {
        double value = 0;
        if (word == "VmSize:" && file >> value)
            status.vmSizeMiB = value / 1024;
        else if (word == "VmRSS:" && file >> value)
            status.residentMiB = value / 1024;
        else if (word == "Threads:" && file >> value)
            status.threads = value;
    }
    return status;
}

// One round of one build: the kiosk on the file until every mixer is
// connected; its status then, or nothing with `problem` set.
std::optional<ProcessStatus> atRest(const QString& program, const QString& file, const QString& home,
                                    const std::vector<std::unique_ptr<devsim::DeviceSimulator>>& mixers,
                                    std::string& problem)
{
    KioskBenchProcess kiosk(program, file, home);
    if (!kiosk.enterCode(DemoProject::PowerUserCode, problem))
        return std::nullopt;
    if (!kiosk.mark("page", kPageDeadline)) {
        problem = "no page within the deadline (or the kiosk ended)";
        return std::nullopt;
    }
    for (const auto& mixer : mixers) {
        if (!mixer->waitForClientCount(1, kConnectDeadline)) {
            problem = "the kiosk did not connect to " + mixer->options().address;
            return std::nullopt;
        }
    }
    std::this_thread::sleep_for(kSettle);
    return statusOf(kiosk.processId());
}

void addRound(RoundFigures& figures, const ProcessStatus& status, int count, const RoundFigures* none)
{
    figures.add("vm_MiB", status.vmSizeMiB);
    figures.add("rss_MiB", status.residentMiB);
    figures.add("threads", status.threads);
    if (count == 0 || !none)
        return;
    const double vm = status.vmSizeMiB - none->median("vm_MiB");
    const double threads = status.threads - none->median("threads");
    figures.add("vm_per_device_MiB", vm / count);
    if (threads > 0)
        figures.add("vm_per_thread_MiB", vm / threads);
}

void BM_KioskThreads(benchmark::State& state)
{
    const int count = kCounts[state.range(0)];
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("Mixers.kqzc"));
    if (!ManyMixersFile::write(file.toStdString(), count)) {
        state.SkipWithError("the controller file was not written");
        return;
    }
    std::vector<std::unique_ptr<devsim::DeviceSimulator>> mixers;
    for (int index = 0; index < count; ++index) {
        devsim::SimulatorOptions options;
        options.address = ManyMixersFile::addressText(index);
        options.productName = DemoProject::DeviceModel;
        mixers.push_back(std::make_unique<devsim::DeviceSimulator>(options));
        if (!mixers.back()->start()) {
            state.SkipWithError(("a mixer did not start: " + mixers.back()->lastError()).c_str());
            return;
        }
    }
    const QByteArray baselineProgram = qgetenv("KIOSK_BENCH_BASELINE");
    const int rounds =
        qEnvironmentVariableIsSet("THREADS_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("THREADS_ROUNDS")) : 3;
    Figures& figures = g_figures[count];
    const Figures* none = count == 0 ? nullptr : &g_figures[0];
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (const bool own : {true, false}) {
                if (!own && baselineProgram.isEmpty())
                    continue;
                const QString program =
                    own ? QStringLiteral(KIOSK_EXECUTABLE) : QString::fromLocal8Bit(baselineProgram);
                std::string problem;
                const std::optional<ProcessStatus> status = atRest(program, file, home.path(), mixers, problem);
                if (status)
                    addRound(own ? figures.own : figures.baseline, *status, count,
                             none ? (own ? &none->own : &none->baseline) : nullptr);
                std::printf("%d mixers, %s round %d: VmSize %.0f MiB, VmRSS %.0f MiB, %.0f threads%s%s; "
                            "load average %s\n",
                            count, own ? "this build" : "baseline", round + 1, status ? status->vmSizeMiB : -1.0,
                            status ? status->residentMiB : -1.0, status ? status->threads : -1.0,
                            problem.empty() ? "" : ", ", problem.c_str(), KioskBenchProcess::loadAverage().c_str());
                std::fflush(stdout);
            }
        }
    }
    figures.own.report(state);
    if (!baselineProgram.isEmpty())
        figures.own.reportRatios(state, figures.baseline,
                                 {"vm_MiB", "rss_MiB", "threads", "vm_per_device_MiB", "vm_per_thread_MiB"});
    state.SetLabel("load average " + KioskBenchProcess::loadAverage());
}

// The case without devices first: the others count from it.
BENCHMARK(BM_KioskThreads)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// --write N FILE: the file of N mixers. A FILE that starts with '-' is
// refused as the option it looks like (./-name names such a file).
int writeMixersFile(int argc, char** argv)
{
    int mixers = -1;
    if (argc == 4) {
        const std::string_view count(argv[2]);
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), mixers);
        if (error != std::errc() || end != count.data() + count.size())
            mixers = -1;
    }
    if (mixers < 0 || argv[3][0] == '-' || argv[3][0] == '\0') {
        std::fprintf(stderr, "usage: kiosk_threads_bench --write N FILE (N mixers; a FILE that starts with '-' "
                             "as ./FILE)\n");
        return 2;
    }
    return ManyMixersFile::write(argv[3], mixers) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--write")
        return writeMixersFile(argc, argv);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs a display: run under xvfb-run\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
