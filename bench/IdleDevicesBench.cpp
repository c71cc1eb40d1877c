// What the running kiosk costs at rest, measured from outside: its CPU share
// (user + system time over the window, from /proc, and the finer run time
// the scheduler counts for its threads) and how often each of its
// threads wakes (voluntary + involuntary context switches per second, from
// /proc/<pid>/task/*/status), over windows of kWindow after the links have
// settled; the median and the spread of at least three windows (more when
// IDLE_BENCH_ROUNDS asks), with the load average. The kiosk is the real
// program in a child process on the display of the environment; its code
// question is answered with xdotool.
//   - demo: the demo controller file with every demo device played by a
//     devsim process at the demo's fixed addresses (as scripts/run does);
//   - demo_without_kxc: the same without the KXC receiver (its device
//     record and its simulator), whose named status poll runs all the time;
//   - daz_250: a controller file of 250 DAZ mixers at 127.0.1.1 .. 127.0.1.250
//     (the demo's pages, the mixer page bound to the first mixer, and a
//     further page with one read-only button per mixer, since a controller
//     file holds only the devices its widgets use), each served by a
//     simulator in this process, and beside the kiosk the baseline: a plain
//     program (PlainKeepAliveHolder, this program started again) that holds
//     250 connections to the same simulators and sends the same keep-alive
//     on the same 8 s period. Both are sampled over the same windows; the
//     ratio is kiosk over baseline.
// The demo's baseline, sampled beside the kiosk in the same windows: a plain
// program (PlainStatusPoller, this program started again) that asks the
// demo's AV receiver simulator for the same status cycle the kiosk asks of
// it (the receiver's protocol polls it all the time: ten requests, one at a
// time, 10 ms apart, the next cycle 250 ms after the last answer), on a
// connection of its own. Its ratio is the whole kiosk over that poll alone.
// The addresses are fixed, so run it in a network namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" bench/idle_devices_bench'
// Per case it prints the ten threads that woke most (averaged over the
// rounds) and each round's load average.

#include "bench/PlainKeepAliveHolder.h"
#include "bench/PlainStatusPoller.h"
#include "bench/RestSampler.h"
#include "Model/Container/ProjectFileWriter.h"
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// After the model's headers: Qt's headers define `slots`, a name they use.
#include "bench/DevsimProcesses.h"
#include "bench/KioskBenchProcess.h"
#include "tests/Support/KioskEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kWindow = 30s;
// At least three rounds; IDLE_BENCH_ROUNDS asks for more.
int rounds()
{
    return std::max(3, qEnvironmentVariableIntValue("IDLE_BENCH_ROUNDS"));
}
// After the last link is up: the opening exchanges, the first page's reads
// and the first keep-alives are over.
constexpr auto kSettle = 20s;
constexpr int kIdleDevices = 250;
constexpr std::uint16_t kDazPort = devsim::SimulatorOptions::kDefaultPort;
constexpr auto kDazKeepAlivePeriod = 8000ms;
constexpr std::int32_t kMixersPageId = 100;
const char* const kPlainKeepAlives = "--plain-keepalives";
const char* const kPlainStatusPoll = "--plain-status-poll";
// The receiver's status cycle as the kiosk asks it of the demo receiver: the
// status of each of its two zones, the three players' play information, the
// network list's first page and the favourites of the network and of each
// tuner band.
const char* const kStatusCycle[] = {
    "/KorvanExtendedControl/v1/main/getStatus",
    "/KorvanExtendedControl/v1/zone2/getStatus",
    "/KorvanExtendedControl/v1/cd/getPlayInfo",
    "/KorvanExtendedControl/v1/tuner/getPlayInfo",
    "/KorvanExtendedControl/v1/netusb/getPlayInfo",
    "/KorvanExtendedControl/v1/netusb/getListInfo?index=0&input=net_radio&size=8",
    "/KorvanExtendedControl/v1/netusb/getPresetInfo",
    "/KorvanExtendedControl/v1/tuner/getPresetInfo?band=am",
    "/KorvanExtendedControl/v1/tuner/getPresetInfo?band=fm",
    "/KorvanExtendedControl/v1/tuner/getPresetInfo?band=dab",
};
constexpr auto kStatusGap = 10ms;
constexpr auto kStatusIdle = 251ms;

enum class Case { Demo, DemoWithoutKxc, Daz250 };

std::string idleDeviceAddress(int index)
{
    return "127.0.1." + std::to_string(index + 1);
}

std::uint32_t hostOrder(const std::string& dotted)
{
    std::uint32_t value = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t end = dotted.find('.', start);
        value = (value << 8) | std::uint32_t(std::stoul(dotted.substr(start, end - start)));
        start = end + 1;
    }
    return value;
}

std::unique_ptr<ProjectConfig> projectFor(Case which)
{
    auto config = DemoProject::build();
    if (which == Case::DemoWithoutKxc)
        config->Devices->removeDeviceInfo(DemoDevices::id(DemoDevices::KxcReceiver));
    if (which != Case::Daz250)
        return config;
    for (int device = 0; device < DemoDevices::Count; ++device)
        config->Devices->removeDeviceInfo(DemoDevices::id(static_cast<DemoDevices::Device>(device)));
    DemoProject::moveMixer(*config, hostOrder(idleDeviceAddress(0)));
    // A controller file holds the devices its widgets are bound to: a page
    // beside the home page shows every mixer's channel 1 state.
    auto page = DemoWidgets::makePage(kMixersPageId, "Mixers");
    for (int index = 0; index < kIdleDevices; ++index) {
        const std::uint32_t id = hostOrder(idleDeviceAddress(index));
        if (index > 0) {
            auto device = std::make_unique<DeviceInfo>();
            device->DevId = id;
            device->ModelName = DemoProject::DeviceModel;
            device->FriendlyName = DemoProject::DeviceModel;
            config->Devices->DeviceOrder.push_back(id);
            config->Devices->append(std::move(device));
        }
        const DemoWidgets::Placement place{10 + (index % 25) * 40, 10 + (index / 25) * 40, 36, 36};
        page->Widgets->append(DemoWidgets::onOffButton(
            "Mixer " + std::to_string(index + 1), place, index,
            {id, DemoProject::ChannelOnId, 0, -1, DemoProject::ChannelOnAddress}, DemoProject::ChannelOnValue,
            DemoProject::ChannelOffValue, true));
    }
    PagesInfo& pages = *config->Controllers->panels.front()->Pages;
    pages.PageOrder.push_back(kMixersPageId);
    pages.pages.emplace_back(std::move(page));
    return config;
}

const char* fileName(Case which)
{
    switch (which) {
    case Case::Demo:
        return "Demo.kqzc";
    case Case::DemoWithoutKxc:
        return "DemoWithoutReceiver.kqzc";
    case Case::Daz250:
        break;
    }
    return "IdleMixers.kqzc";
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One case: its simulators, the kiosk on its file, and for daz_250 the plain
// holder. The constructor brings everything up to rest; `error` says why not.
struct AtRest
{
    explicit AtRest(Case which)
    {
        if (!home.isValid() || qEnvironmentVariableIsEmpty("DISPLAY")) {
            error = "needs a display (run under xvfb-run) and a temporary folder";
            return;
        }
        if (!startSimulators(which))
            return;
        const std::filesystem::path file = home.filePath(QString::fromLatin1(fileName(which))).toStdString();
        int code = 0;
        if (!ProjectFile::writeControllerFile(file, *projectFor(which), DemoProject::ControllerId,
                                              DemoProject::FileFormatVersion, false, code)) {
            error = "the controller file was not written: " + std::to_string(code);
            return;
        }
        kiosk.setProcessEnvironment(kioskEnvironment());
        kiosk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kiosk.start(QStringLiteral(KIOSK_EXECUTABLE), {QString::fromStdString(file.string())});
        if (!kiosk.waitForStarted(10000)) {
            error = "the kiosk did not start";
            return;
        }
        if (!KioskBenchProcess::answerCodeQuestion(QString::fromLatin1(fileName(which)), DemoProject::PowerUserCode)) {
            error = "the kiosk's code question could not be answered (xdotool, a display)";
            return;
        }
        for (const auto& mixer : mixers) {
            if (!mixer->waitForClientCount(1, 120s)) {
                error = "the kiosk did not connect to " + mixer->options().address;
                return;
            }
        }
        if (which == Case::Daz250 && !startHolder())
            return;
        if (which == Case::Demo && !startPoller())
            return;
        std::this_thread::sleep_for(kSettle);
    }

    ~AtRest()
    {
        for (QProcess* process : {&kiosk, &holder}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(20000))
                process->kill();
            process->waitForFinished(5000);
        }
        for (const auto& mixer : mixers)
            mixer->stop();
    }

    bool startSimulators(Case which)
    {
        if (which == Case::Daz250) {
            for (int index = 0; index < kIdleDevices; ++index) {
                devsim::SimulatorOptions options;
                options.address = idleDeviceAddress(index);
                options.productName = DemoProject::DeviceModel;
                mixers.push_back(std::make_unique<devsim::DeviceSimulator>(options));
                if (!mixers.back()->start()) {
                    error = "a mixer did not start: " + mixers.back()->lastError();
                    return false;
                }
            }
            return true;
        }
        std::vector<std::vector<std::string>> lines = DemoDevices::everyDevsimArguments();
        lines.push_back({"--protocol", "monitoring", "--address", DemoProject::MonitoringAddress, "--port",
                         std::to_string(DemoProject::MonitoringPort)});
        for (const std::vector<std::string>& line : lines) {
            if (which == Case::DemoWithoutKxc && std::find(line.begin(), line.end(), "kxc") != line.end())
                continue;
            if (!devsims.start(line, error))
                return false;
        }
        return true;
    }

    bool startHolder()
    {
        QStringList arguments = {QString::fromLatin1(kPlainKeepAlives)};
        for (int index = 0; index < kIdleDevices; ++index)
            arguments << QString::fromStdString(idleDeviceAddress(index));
        holder.setProcessChannelMode(QProcess::ForwardedChannels);
        holder.start(QCoreApplication::applicationFilePath(), arguments);
        if (!holder.waitForStarted(10000)) {
            error = "the plain keep-alive holder did not start";
            return false;
        }
        for (const auto& mixer : mixers) {
            if (!mixer->waitForClientCount(2, 60s)) {
                error = "the plain keep-alive holder did not connect to " + mixer->options().address;
                return false;
            }
        }
        return true;
    }

    bool startPoller()
    {
        QStringList arguments = {QString::fromLatin1(kPlainStatusPoll)};
        for (const char* target : kStatusCycle)
            arguments << QString::fromLatin1(target);
        holder.setProcessChannelMode(QProcess::ForwardedChannels);
        holder.start(QCoreApplication::applicationFilePath(), arguments);
        if (!holder.waitForStarted(10000)) {
            error = "the plain status poller did not start";
            return false;
        }
        return true;
    }

    QProcessEnvironment kioskEnvironment()
    {
        QProcessEnvironment environment = KioskEnvironment::in(home.path());
        environment.insert(QStringLiteral("KORVAN_KXC_PORT"), QString::number(DemoDevices::KxcPort));
        return environment;
    }

    QTemporaryDir home;
    std::vector<std::unique_ptr<devsim::DeviceSimulator>> mixers;
    DevsimProcesses devsims;
    QProcess kiosk;
    QProcess holder;
    std::string error;
};

void printBusiest(const char* label, const std::vector<RestSampler::Window>& windows)
{
    std::map<pid_t, std::pair<std::string, double>> threads;
    for (const RestSampler::Window& window : windows)
        for (const RestSampler::ThreadWakes& thread : window.threads) {
            threads[thread.tid].first = thread.name;
            threads[thread.tid].second += thread.perSecond / double(windows.size());
        }
    std::vector<std::pair<double, pid_t>> order;
    for (const auto& [tid, thread] : threads)
        order.emplace_back(thread.second, tid);
    std::sort(order.rbegin(), order.rend());
    std::printf("%s: the ten threads that woke most (wake-ups per second, mean of the rounds)\n", label);
    for (std::size_t i = 0; i < order.size() && i < 10; ++i)
        std::printf("  %8d  %-16s %8.2f\n", int(order[i].second), threads[order[i].second].first.c_str(),
                    order[i].first);
    std::fflush(stdout);
}

void setSpread(benchmark::State& state, const std::string& name, const std::vector<double>& values)
{
    state.counters[name + "_min"] = *std::min_element(values.begin(), values.end());
    state.counters[name + "_median"] = median(values);
    state.counters[name + "_max"] = *std::max_element(values.begin(), values.end());
}

void BM_KioskAtRest(benchmark::State& state, Case which)
{
    for (auto _ : state) {
        AtRest rest(which);
        if (!rest.error.empty()) {
            state.SkipWithError(rest.error.c_str());
            return;
        }
        const char* const baseline = which == Case::Daz250 ? "plain keep-alives"
                                     : which == Case::Demo ? "plain status poll"
                                                           : nullptr;
        RestSampler kiosk(pid_t(rest.kiosk.processId()));
        RestSampler holder(pid_t(rest.holder.processId()));
        std::vector<RestSampler::Window> kioskWindows;
        std::vector<RestSampler::Window> holderWindows;
        std::vector<double> kioskCpu, kioskRun, kioskWakes, holderCpu, holderRun, holderWakes, ratios;
        for (int round = 0, count = rounds(); round < count; ++round) {
            kiosk.begin();
            if (baseline)
                holder.begin();
            std::this_thread::sleep_for(kWindow);
            kioskWindows.push_back(kiosk.end());
            kioskCpu.push_back(100 * kioskWindows.back().cpuShare);
            kioskRun.push_back(100 * kioskWindows.back().runShare);
            kioskWakes.push_back(kioskWindows.back().wakesPerSecond());
            std::printf("round %d: kiosk %.2f %% of a core (run time %.3f %%), %.1f wake-ups/s", round + 1,
                        kioskCpu.back(), kioskRun.back(), kioskWakes.back());
            if (baseline) {
                holderWindows.push_back(holder.end());
                holderCpu.push_back(100 * holderWindows.back().cpuShare);
                holderRun.push_back(100 * holderWindows.back().runShare);
                holderWakes.push_back(holderWindows.back().wakesPerSecond());
                // Taken on the finer run times.
                ratios.push_back(holderRun.back() > 0 ? kioskRun.back() / holderRun.back() : 0);
                std::printf("; %s %.2f %% (run time %.3f %%), %.1f wake-ups/s", baseline, holderCpu.back(),
                            holderRun.back(), holderWakes.back());
            }
            std::printf("; load average %s\n", RestSampler::loadAverage().c_str());
            std::fflush(stdout);
        }
        setSpread(state, "cpu_pct", kioskCpu);
        setSpread(state, "run_pct", kioskRun);
        setSpread(state, "wakes_per_s", kioskWakes);
        state.counters["threads"] = double(kioskWindows.back().threadCount);
        printBusiest("kiosk", kioskWindows);
        if (baseline) {
            setSpread(state, "plain_cpu_pct", holderCpu);
            setSpread(state, "plain_run_pct", holderRun);
            state.counters["plain_wakes_per_s_median"] = median(holderWakes);
            setSpread(state, "ratio", ratios);
            printBusiest(baseline, holderWindows);
        }
        state.SetLabel("load average " + RestSampler::loadAverage());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_KioskAtRest, demo, Case::Demo)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_KioskAtRest, demo_without_kxc, Case::DemoWithoutKxc)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_KioskAtRest, daz_250, Case::Daz250)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], kPlainKeepAlives) == 0)
        return PlainKeepAliveHolder(std::vector<std::string>(argv + 2, argv + argc), kDazPort, kDazKeepAlivePeriod)
            .run();
    if (argc >= 2 && std::strcmp(argv[1], kPlainStatusPoll) == 0) {
        const DemoDevices::Entry& receiver = DemoDevices::entry(DemoDevices::KxcReceiver);
        return PlainStatusPoller(receiver.address, DemoDevices::KxcPort,
                                 std::vector<std::string>(argv + 2, argv + argc), kStatusGap, kStatusIdle)
            .run();
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
