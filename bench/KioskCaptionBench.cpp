// Long captions as the operator meets them: the real kiosk on the display of
// the environment (run it under xvfb-run) opening a page of 1,000 on/off
// buttons bound to the demo mixer's channel 1, each captioned with a few
// words (the baseline), with 10,000 or with 50,000 characters of words on
// one line. The mixer is a simulator in this process at the demo's fixed
// address 127.0.0.2, so run it where that address is free, e.g. in a
// network namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" bench/kiosk_caption_bench'
//
// A round starts the kiosk on the case's file (its marks, KORVAN_FRAME_MARKS,
// say when a frame has been painted and flushed), types the code and
// measures:
// - page_s: the code's confirming key to the page's first frame on screen;
// - rss_MiB: the kiosk's peak resident memory once the page is shown and
//   its device has gone offline and online again;
// - offline_ms, online_ms: the GUI thread's run time (the scheduler's count,
//   less its rate at rest) for the mixer going away (the simulator stops,
//   every button turns offline) and coming back (the simulator starts, the
//   kiosk connects again and the buttons turn online), each until the GUI
//   thread has been quiet for a second.
// A page that has not shown within kPageDeadline ends the round; the
// figures it has are reported. Each figure is the median of the rounds with
// the lowest and the highest; *_ratio is the case's median over the
// baseline's (a status change should cost the same whatever the captions).
//   CAPTION_BENCH_ROUNDS=n   rounds per case (default 3)
//   KIOSK_BENCH_PROGRAM=P    another build of the kiosk to measure (an older
//                            one for a before-and-after figure; it needs the
//                            device specification folder beside it)

#include "Model/Container/ProjectFileWriter.h"
#include "Model/EQZCWidgetType.h"
#include "Model/ProjectConfig.h"
#include "tests/Support/MixerPageAlone.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "KioskBenchProcess.h"
#include "RoundFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kButtons = 1000;
constexpr auto kPageDeadline = 240s;
// The GUI thread is quiet when it ran less than this over kQuietSpan.
constexpr double kQuietMs = 5;
constexpr auto kQuietSpan = 1s;
constexpr auto kSample = 100ms;
constexpr auto kChangeDeadline = 180s;

int rounds()
{
    return std::max(1, qEnvironmentVariableIntValue("CAPTION_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("CAPTION_BENCH_ROUNDS")
                           : 3);
}

// The GUI thread's run time in milliseconds (its task's scheduler count).
double guiThreadMs(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds / 1e6;
}

// Words on one line, `length` characters long.
std::string captionOf(int length, int index)
{
    if (length <= 0)
        return "Button " + std::to_string(index + 1);
    static const std::string words = "Stage left microphone feed for the main hall ";
    std::string text;
    text.reserve(std::size_t(length));
    while (int(text.size()) < length)
        text += words;
    text.resize(std::size_t(length));
    return text;
}

// The demo's mixer page with its widgets replaced by 1,000 captioned on/off
// buttons on channel 1, and no other page: the file holds the mixer alone.
std::unique_ptr<ProjectConfig> projectWithCaptions(int length)
{
    auto config = MixerPageAlone::build();
    PageInfo& page = MixerPageAlone::page(*config);
    for (int index = 0; index < kButtons; ++index) {
        const DemoWidgets::Placement place {(index % 40) * 25, (index / 40) * 30, 24, 28};
        auto button = DemoWidgets::onOffButton(
            "Button " + std::to_string(index + 1), place, index,
            {DemoProject::DeviceId, DemoProject::ChannelOnId, 0, -1, DemoProject::ChannelOnAddress},
            DemoProject::ChannelOnValue, DemoProject::ChannelOffValue, true);
        button->Label->Visible = true;
        button->Label->Text = captionOf(length, index);
        page.Widgets->append(std::move(button));
    }
    return config;
}

struct Round
{
    std::optional<double> pageSeconds;
    std::optional<double> offlineMs;
    std::optional<double> onlineMs;
    double rssMiB = 0;
    std::string problem;
};

class KioskRun
{
public:
    KioskRun(const QString& file, const QString& home, devsim::DeviceSimulator& mixer)
        : m_mixer(mixer)
        , m_kiosk(QStringLiteral(KIOSK_EXECUTABLE), file, home)
    {
    }

    Round measure()
    {
        Round round;
        const auto confirmed = m_kiosk.enterCode(DemoProject::PowerUserCode, round.problem);
        if (!confirmed)
            return round;
        const auto page = m_kiosk.mark("page", kPageDeadline);
        const qint64 pid = m_kiosk.processId();
        round.rssMiB = KioskBenchProcess::peakResidentMiB(pid);
        if (!page) {
            round.problem = "no page within the deadline";
            return round;
        }
        round.pageSeconds = double(page->at - *confirmed) / 1e9;
        if (!m_mixer.waitForClientCount(1, 120s)) {
            round.problem = "the kiosk did not connect to the mixer";
            return round;
        }
        // The page's first values and repaints are over before the rest is taken.
        untilQuiet(pid, 0);
        const double rest = restRate(pid);
        m_mixer.stop();
        round.offlineMs = untilQuiet(pid, rest);
        if (!m_mixer.start() || !m_mixer.waitForClientCount(1, 120s)) {
            round.problem = "the mixer did not come back";
            return round;
        }
        round.onlineMs = untilQuiet(pid, rest);
        round.rssMiB = KioskBenchProcess::peakResidentMiB(pid);
        return round;
    }

private:
    // The GUI thread's run time per second at rest, over three seconds.
    static double restRate(qint64 pid)
    {
        const double before = guiThreadMs(pid);
        std::this_thread::sleep_for(3s);
        return (guiThreadMs(pid) - before) / 3;
    }

    // The GUI thread's run time from now until it has been quiet for a
    // second, less its rate at rest over that time.
    static std::optional<double> untilQuiet(qint64 pid, double restPerSecond)
    {
        const auto start = Clock::now();
        const double first = guiThreadMs(pid);
        std::vector<double> samples {first};
        const std::size_t span = std::size_t(kQuietSpan / kSample);
        while (Clock::now() - start < kChangeDeadline) {
            std::this_thread::sleep_for(kSample);
            samples.push_back(guiThreadMs(pid));
            // At least a second and a half, so the change has started.
            if (samples.size() > span + 5 && samples.back() - samples[samples.size() - 1 - span] < kQuietMs) {
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                return std::max(0.0, samples.back() - first - restPerSecond * seconds);
            }
        }
        return std::nullopt;
    }

    devsim::DeviceSimulator& m_mixer;
    KioskBenchProcess m_kiosk;
};

struct Case
{
    const char* name;
    int length;
};

const Case kCases[] = {{"words", 0}, {"chars_10000", 10000}, {"chars_50000", 50000}};

std::map<std::string, RoundFigures> g_figures;

void BM_KioskCaptions(benchmark::State& state)
{
    const Case& which = kCases[state.range(0)];
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("Captions.kqzc"));
    int code = 0;
    if (!ProjectFile::writeControllerFile(file.toStdString(), *projectWithCaptions(which.length),
                                          DemoProject::ControllerId, DemoProject::FileFormatVersion, false, code)) {
        state.SkipWithError(("the controller file was not written: " + std::to_string(code)).c_str());
        return;
    }
    std::printf("%s: a file of %.1f MB\n", which.name, double(QFile(file).size()) / 1e6);
    devsim::SimulatorOptions options;
    options.address = "127.0.0.2";
    options.productName = DemoProject::DeviceModel;
    devsim::DeviceSimulator mixer(options);
    if (!mixer.start()) {
        state.SkipWithError(("the mixer did not start: " + mixer.lastError()).c_str());
        return;
    }
    RoundFigures& figures = g_figures[which.name];
    for (auto _ : state) {
        for (int round = 0, count = rounds(); round < count; ++round) {
            if (!mixer.running())
                mixer.start();
            Round figure;
            {
                KioskRun kiosk(file, home.path(), mixer);
                figure = kiosk.measure();
            }
            std::printf("%s round %d:", which.name, round + 1);
            if (figure.pageSeconds) {
                figures.add("page_s", *figure.pageSeconds);
                std::printf(" page %.2f s", *figure.pageSeconds);
            }
            if (figure.offlineMs) {
                figures.add("offline_ms", *figure.offlineMs);
                std::printf(", offline %.0f ms", *figure.offlineMs);
            }
            if (figure.onlineMs) {
                figures.add("online_ms", *figure.onlineMs);
                std::printf(", online %.0f ms", *figure.onlineMs);
            }
            figures.add("rss_MiB", figure.rssMiB);
            std::printf(", peak RSS %.0f MiB%s%s; load average %s\n", figure.rssMiB, figure.problem.empty() ? "" : ", ",
                        figure.problem.c_str(), KioskBenchProcess::loadAverage().c_str());
            std::fflush(stdout);
        }
    }
    figures.report(state);
    if (which.length > 0) {
        figures.reportRatios(state, g_figures[kCases[0].name], {"page_s", "offline_ms", "online_ms", "rss_MiB"});
    }
    state.SetLabel("load average " + KioskBenchProcess::loadAverage());
    mixer.stop();
}

BENCHMARK(BM_KioskCaptions)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
