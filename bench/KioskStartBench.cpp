// Start-up of the kiosk as the operator sees it: the real program on a
// private X server (Xvfb, 1920 x 1080 x 24, started on a free display and
// stopped at the end), with the whole demo running: a device simulator for
// every device of the demo and the monitoring service, on loopback, as
// scripts/run starts them. The demo's devices have fixed loopback addresses;
// run the bench where they are free, e.g. in a network namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; build-release/bench/kiosk_start_bench --benchmark_counters_tabular=true'
//
// A round starts the kiosk on a controller file (0: the demo, 1: a page of
// 1,000 bound controls, on/off buttons and faders on the 16 channels of the
// demo's mixer), pinned to two processors, and reads the marks it writes
// when KORVAN_FRAME_MARKS is set (a frame painted and flushed, with
// CLOCK_MONOTONIC, which this program shares):
// - dialog_ms: exec to the code dialog's first frame (the kiosk's mark);
// - page_screen_ms: the code's confirming key to the first page's frame as
//   the X server holds it: ScreenWatch samples the screen's pixels from
//   outside, and the frame has arrived once nearly every pixel the page
//   changes (kShownShare) has changed;
// - page_ms: the same to the kiosk's own mark, written once it has flushed
//   the frame, before the server has drawn it;
// - *_cpu_ms: the kiosk's own processor time to each mark (less affected by
//   the machine's load than the wall times);
// - rss_MiB: the kiosk's peak resident memory over the run (wait4).
// The code is typed with xdotool; only the confirming Return is timed: one
// run of xdotool in both programs.
// The baseline, run in the same round under the same conditions and watched
// the same way, is the plainest Qt program that does the same: a dialog
// with a code field, then a full-screen graphics view with as many plain
// rectangles as the page has widgets (bench/PlainDialogStart.cpp). The
// *_ratio counters are the kiosk's figure over the baseline's in the round.
// Each benchmark runs its rounds as repetitions and prints their median,
// minimum and maximum; the median is the figure.
//   KIOSK_BENCH_CPUS=2,3   the processors the two programs are pinned to
//                          (default: the last two this bench may use)
//   KIOSK_BENCH_PROGRAM=P  another build of the kiosk to measure, e.g. an
//                          older one for a before-and-after figure (it needs
//                          the device specification folder beside it)

#include "Model/Container/ProjectFileWriter.h"
#include "Model/ProjectConfig.h"
#include "tests/Support/XvfbServer.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include "ScreenWatch.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kDeadline = 60s;
// How long the screen is watched after the page's mark: the page has settled
// by then, device values and all.
constexpr auto kSettle = 1500ms;
// The share of the pixels the page changes that must have changed for its
// frame to count as on screen.
constexpr double kShownShare = 0.99;

long long monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The processors the programs under measure run on.
cpu_set_t measuredProcessors()
{
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    if (const char* given = std::getenv("KIOSK_BENCH_CPUS")) {
        std::istringstream list(given);
        std::string number;
        while (std::getline(list, number, ','))
            CPU_SET(std::stoi(number), &chosen);
        return chosen;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    int taken = 0;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && taken < 2; --cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    return chosen;
}

// The environment of this program with `changes` applied.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (changes.count(text.substr(0, text.find('='))) == 0)
            entries.push_back(text);
    }
    for (const auto& [name, value] : changes)
        entries.push_back(name + "=" + value);
    return entries;
}

// A started program; its standard output or error (as asked) is a pipe
// this program reads, the other goes to /dev/null.
struct Child
{
    pid_t pid = -1;
    int output = -1;
};

Child spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int capturedStream, const cpu_set_t* processors)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child: only calls that are safe after fork, then exec.
        if (processors)
            sched_setaffinity(0, sizeof *processors, processors);
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, 0);
        ::dup2(quiet, capturedStream == 1 ? 2 : 1);
        ::dup2(ends[1], capturedStream);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return {};
    }
    return {pid, ends[0]};
}

// Reads lines from a pipe until one starts with `prefix`; that line, or
// nothing at the end of the output or the deadline.
std::optional<std::string> lineStartingWith(int fd, std::string& buffered, const std::string& prefix)
{
    const auto deadline = Clock::now() + kDeadline;
    for (;;) {
        std::size_t end;
        while ((end = buffered.find('\n')) != std::string::npos) {
            std::string line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            if (line.compare(0, prefix.size(), prefix) == 0)
                return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wait {fd, POLLIN, 0};
        if (left <= 0 || ::poll(&wait, 1, int(left)) <= 0)
            return std::nullopt;
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return std::nullopt;
        buffered.append(chunk, std::size_t(got));
    }
}

// "frame <what> <monotonic ns> <CPU ns> <peak KiB>"
struct Mark
{
    long long monotonic = 0;
    long long cpu = 0;
};

std::optional<Mark> readMark(int fd, std::string& buffered, const std::string& what)
{
    const auto line = lineStartingWith(fd, buffered, "frame " + what + " ");
    if (!line)
        return std::nullopt;
    std::istringstream words(line->substr(7 + what.size()));
    Mark mark;
    if (!(words >> mark.monotonic >> mark.cpu))
        return std::nullopt;
    return mark;
}

// Ends a child and reaps it; its peak resident memory in KiB.
long endAndReap(Child& child)
{
    if (child.pid <= 0)
        return 0;
    ::kill(child.pid, SIGTERM);
    // A child that does not end on SIGTERM within the deadline is killed.
    std::atomic<bool> reaped {false};
    std::mutex lock;
    std::condition_variable ended;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        if (!ended.wait_for(held, kDeadline, [&] { return reaped.load(); }))
            ::kill(child.pid, SIGKILL);
    });
    int status = 0;
    rusage usage {};
    while (::wait4(child.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard<std::mutex> held(lock);
        reaped = true;
    }
    ended.notify_all();
    watchdog.join();
    if (child.output >= 0)
        ::close(child.output);
    child = {};
    return usage.ru_maxrss;
}

// Runs xdotool on the display; whether it succeeded.
bool xdotool(const std::string& display, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv {XvfbServer::findProgram("xdotool")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Child tool = spawn(argv, environmentWith({{"DISPLAY", display}}), 2, nullptr);
    if (tool.pid <= 0)
        return false;
    int status = 0;
    while (::waitpid(tool.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(tool.output);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The demo with its home page replaced by 1,000 bound controls as an
// operator builds a large mixing page: on/off buttons and faders taking
// turns, on the 16 input channels of the demo's mixer, each with its
// caption, in the grid the plain program fills with as many rectangles.
std::unique_ptr<ProjectConfig> thousandControls()
{
    auto config = DemoProject::build();
    for (const auto& panel : config->Controllers->panels) {
        for (const auto& page : panel->Pages->pages) {
            if (page->PageId != panel->Pages->HomePage)
                continue;
            page->Widgets->widgets.clear();
            for (int w = 0; w < 1000; ++w) {
                const int channel = (w / 2) % 16;
                const DemoWidgets::Placement place {(w % 40) * 25, (w / 40) * 30, 24, 28};
                const std::string number = std::to_string(channel + 1);
                if (w % 2 == 0) {
                    page->Widgets->append(DemoWidgets::onOffButton(
                        "Ch " + number + " On", place, w,
                        {DemoProject::DeviceId, DemoProject::ChannelOnId, channel, -1,
                         "DZM:InCh/Fader/On " + std::to_string(channel) + " 0"},
                        "ON", "OFF"));
                } else {
                    page->Widgets->append(DemoWidgets::slider(
                        "Ch " + number + " Level", place, w,
                        {DemoProject::DeviceId, DemoProject::ChannelLevelId, channel, -1,
                         "DZM:InCh/Fader/Level " + std::to_string(channel) + " 0"},
                        DemoProject::LevelBottom, DemoProject::LevelTop));
                }
            }
        }
    }
    return config;
}

std::size_t homePageWidgets(const ProjectConfig& config)
{
    for (const auto& panel : config.Controllers->panels)
        for (const auto& page : panel->Pages->pages)
            if (page->PageId == panel->Pages->HomePage)
                return page->Widgets->count();
    return 0;
}

// One start of a program to its first page, as measured from outside.
struct Round
{
    double dialogMs = 0;
    double pageMs = 0;
    double pageScreenMs = 0;
    double dialogCpuMs = 0;
    double pageCpuMs = 0;
    double rssMiB = 0;
};

// The X server, the demo's devices and the files, for the whole run.
class Stage
{
public:
    Stage() : m_server(1920, 1080), m_processors(measuredProcessors())
    {
        if (!m_server.isRunning()) {
            m_problem = m_server.problem();
            return;
        }
        m_watch = std::make_unique<ScreenWatch>(m_server.display());
        if (!m_watch->isOpen()) {
            m_problem = "no connection to the X server for watching its screen";
            return;
        }
        if (XvfbServer::findProgram("xdotool").empty()) {
            m_problem = "xdotool is not installed (scripts/bootstrap installs it)";
            return;
        }
        char folder[] = "/tmp/kiosk-start-bench.XXXXXX";
        if (!::mkdtemp(folder)) {
            m_problem = "no temporary folder";
            return;
        }
        m_folder = folder;
        std::filesystem::create_directories(m_folder / "run");
        std::filesystem::permissions(m_folder / "run", std::filesystem::perms::owner_all);
        if (!writeFiles() || !startDevices())
            return;
        // One unmeasured round of each program, so that every round finds the
        // files, the fonts and the programs' libraries in the page cache.
        for (int which = 0; which < 2 && m_problem.empty(); ++which) {
            kioskRound(which);
            plainRound(which);
        }
    }

    ~Stage()
    {
        if (m_drain.joinable()) {
            m_stopDrain = true;
            m_drain.join();
        }
        for (Child& device : m_devices)
            endAndReap(device);
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    const std::string& problem() const { return m_problem; }

    Round kioskRound(int which)
    {
        const std::map<std::string, std::string> changes {
            {"DISPLAY", m_server.display()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"KORVAN_FRAME_MARKS", "1"},
            {"KORVAN_KXC_PORT", m_kxcPort},
            {"XDG_CONFIG_HOME", (m_folder / "config").string()},
            {"XDG_DATA_HOME", (m_folder / "data").string()},
            {"XDG_RUNTIME_DIR", (m_folder / "run").string()},
        };
        const char* other = std::getenv("KIOSK_BENCH_PROGRAM");
        const std::vector<std::string> arguments {other && *other ? other : KIOSK_EXECUTABLE, m_files[which]};
        // Return in the code field moves to the buttons; the timed Return
        // then confirms.
        return measure(arguments, changes, "^Enter code", {"key", "Return"});
    }

    Round plainRound(int which)
    {
        const std::map<std::string, std::string> changes {{"DISPLAY", m_server.display()},
                                                           {"QT_QPA_PLATFORM", "xcb"}};
        const std::vector<std::string> arguments {PLAIN_DIALOG_EXECUTABLE, std::to_string(m_widgets[which])};
        // Return in the code field confirms: the timed Return.
        return measure(arguments, changes, "^Enter code$", {});
    }

private:
    bool writeFiles()
    {
        const std::unique_ptr<ProjectConfig> configs[2] = {DemoProject::build(), thousandControls()};
        const char* names[2] = {"Demo.kqzc", "ThousandControls.kqzc"};
        for (int which = 0; which < 2; ++which) {
            m_files[which] = (m_folder / names[which]).string();
            m_widgets[which] = homePageWidgets(*configs[which]);
            int code = 0;
            if (!ProjectFile::writeControllerFile(m_files[which], *configs[which], DemoProject::ControllerId,
                                                  DemoProject::FileFormatVersion, false, code)) {
                m_problem = "a controller file was not written: " + std::to_string(code);
                return false;
            }
        }
        return true;
    }

    // A simulator for every device of the demo and the monitoring service,
    // as scripts/run starts them; each has started once it has said so.
    bool startDevices()
    {
        std::vector<std::vector<std::string>> devices;
        std::string listed;
        {
            Child lister = spawn({DEMOFILE_EXECUTABLE, "--devices"}, environmentWith({}), 1, nullptr);
            char chunk[4096];
            ssize_t got;
            while ((got = ::read(lister.output, chunk, sizeof chunk)) > 0)
                listed.append(chunk, std::size_t(got));
            endAndReap(lister);
        }
        std::istringstream lines(listed);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> arguments {DEVSIM_EXECUTABLE};
            std::string word;
            while (words >> word)
                arguments.push_back(word);
            const auto protocol = std::find(arguments.begin(), arguments.end(), "--protocol");
            const auto port = std::find(arguments.begin(), arguments.end(), "--port");
            if (protocol != arguments.end() && protocol + 1 != arguments.end() && protocol[1] == "kxc"
                && port != arguments.end() && port + 1 != arguments.end())
                m_kxcPort = port[1];
            devices.push_back(arguments);
        }
        devices.push_back({DEVSIM_EXECUTABLE, "--protocol", "monitoring", "--address", DemoProject::MonitoringAddress,
                           "--port", std::to_string(DemoProject::MonitoringPort)});
        for (const auto& arguments : devices) {
            Child device = spawn(arguments, environmentWith({}), 1, nullptr);
            std::string buffered;
            if (device.pid <= 0 || !lineStartingWith(device.output, buffered, "devsim: ")) {
                m_problem = "a device simulator did not start: " + arguments.at(1) + " " + arguments.at(2)
                            + " (are the demo's loopback addresses free?)";
                endAndReap(device);
                return false;
            }
            m_devices.push_back(device);
        }
        // The simulators keep writing what they do: their output is read and
        // dropped, so that none blocks on a full pipe.
        m_drain = std::thread([this] {
            std::vector<pollfd> waits;
            for (const Child& device : m_devices)
                waits.push_back({device.output, POLLIN, 0});
            char chunk[4096];
            while (!m_stopDrain) {
                if (::poll(waits.data(), waits.size(), 100) <= 0)
                    continue;
                for (pollfd& wait : waits)
                    if (wait.revents & POLLIN && ::read(wait.fd, chunk, sizeof chunk) <= 0)
                        wait.fd = -1;
            }
        });
        return true;
    }

    // One start: exec, the dialog's frame, the code typed (untimed), one
    // timed Return, the page's frame, then SIGTERM and the peak memory.
    Round measure(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& changes,
                  const std::string& dialogTitle, const std::vector<std::string>& beforeConfirming)
    {
        Round round;
        const long long started = monotonicNanoseconds();
        Child program = spawn(arguments, environmentWith(changes), 2, &m_processors);
        std::string buffered;
        const auto dialog = readMark(program.output, buffered, "dialog");
        if (!dialog) {
            m_problem = "no code dialog from " + arguments[0];
            endAndReap(program);
            return round;
        }
        // xdotool's "type" takes every argument after it as text: the keys
        // before the confirming one are a run of their own.
        if (!xdotool(m_server.display(), {"search", "--sync", "--onlyvisible", "--name", dialogTitle, "windowfocus",
                                          "--sync", "type", DemoProject::PowerUserCode})
            || (!beforeConfirming.empty() && !xdotool(m_server.display(), beforeConfirming))) {
            m_problem = "the code could not be typed into " + arguments[0];
            endAndReap(program);
            return round;
        }
        m_watch->start();
        const long long confirmed = monotonicNanoseconds();
        xdotool(m_server.display(), {"key", "Return"});
        const auto page = readMark(program.output, buffered, "page");
        if (!page) {
            m_watch->stop();
            m_problem = "no page from " + arguments[0];
            endAndReap(program);
            return round;
        }
        std::this_thread::sleep_for(kSettle);
        m_watch->stop();
        const long long shown = m_watch->arrival(kShownShare);
        if (shown < 0) {
            m_problem = "the screen did not change after the code from " + arguments[0];
            endAndReap(program);
            return round;
        }
        round.dialogMs = double(dialog->monotonic - started) / 1e6;
        round.pageMs = double(page->monotonic - confirmed) / 1e6;
        round.pageScreenMs = double(shown - confirmed) / 1e6;
        round.dialogCpuMs = double(dialog->cpu) / 1e6;
        round.pageCpuMs = double(page->cpu - dialog->cpu) / 1e6;
        round.rssMiB = double(endAndReap(program)) / 1024.0;
        return round;
    }

    XvfbServer m_server;
    std::unique_ptr<ScreenWatch> m_watch;
    cpu_set_t m_processors;
    std::filesystem::path m_folder;
    std::string m_files[2];
    std::size_t m_widgets[2] = {0, 0};
    std::string m_kxcPort = "0";
    std::vector<Child> m_devices;
    std::thread m_drain;
    std::atomic<bool> m_stopDrain {false};
    std::string m_problem;
};

Stage* g_stage = nullptr;

// Arg 0: the demo, 1: the page of 1,000 bound controls. The time is the
// kiosk's exec to its dialog's mark and its code to the page's frame on
// screen, without the typing in between.
void KioskStart(benchmark::State& state)
{
    const int which = int(state.range(0));
    for (auto _ : state) {
        if (!g_stage->problem().empty()) {
            state.SkipWithError(g_stage->problem().c_str());
            return;
        }
        const Round kiosk = g_stage->kioskRound(which);
        const Round plain = g_stage->plainRound(which);
        if (!g_stage->problem().empty()) {
            state.SkipWithError(g_stage->problem().c_str());
            return;
        }
        state.SetIterationTime((kiosk.dialogMs + kiosk.pageScreenMs) / 1e3);
        state.counters["dialog_ms"] = kiosk.dialogMs;
        state.counters["page_ms"] = kiosk.pageMs;
        state.counters["page_screen_ms"] = kiosk.pageScreenMs;
        state.counters["dialog_cpu_ms"] = kiosk.dialogCpuMs;
        state.counters["page_cpu_ms"] = kiosk.pageCpuMs;
        state.counters["rss_MiB"] = kiosk.rssMiB;
        state.counters["plain_dialog_ms"] = plain.dialogMs;
        state.counters["plain_page_ms"] = plain.pageMs;
        state.counters["plain_page_screen_ms"] = plain.pageScreenMs;
        state.counters["plain_rss_MiB"] = plain.rssMiB;
        state.counters["dialog_ratio"] = kiosk.dialogMs / plain.dialogMs;
        state.counters["page_ratio"] = kiosk.pageMs / plain.pageMs;
        state.counters["page_screen_ratio"] = kiosk.pageScreenMs / plain.pageScreenMs;
        state.counters["dialog_cpu_ratio"] = kiosk.dialogCpuMs / plain.dialogCpuMs;
        state.counters["page_cpu_ratio"] = kiosk.pageCpuMs / plain.pageCpuMs;
        state.counters["rss_ratio"] = kiosk.rssMiB / plain.rssMiB;
    }
}

double smallest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

BENCHMARK(KioskStart)
    ->ArgName("file")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Stage stage;
    g_stage = &stage;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_stage = nullptr;
    return 0;
}
