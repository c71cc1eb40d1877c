// A page of many large meters as the operator meets it: the real kiosk on the
// display of the environment (run it under xvfb-run) opening a page of 1,000
// level meters of 1000 x 1000 pixels stacked in one place, bound to the demo
// mixer's channel meters, every meter in the same colours (the baseline: their layers are
// one drawing) or each in colours a little different from every other's.
// The mixer is a simulator in this process at the demo's fixed address
// 127.0.0.2, so run it where that address is free, e.g. in a network
// namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" bench/kiosk_meter_bank_bench'
//
// A round starts the kiosk on the case's file (its marks, KORVAN_FRAME_MARKS,
// say when a frame has been painted and flushed), types the code and
// measures:
// - page_s: the code's confirming key to the page's first frame on screen;
// - first_MiB: the kiosk's peak resident memory up to that frame (the mark
//   carries it);
// - rss_MiB: its peak resident memory once the page has shown the mixer's
//   meter values for kShowing.
// Each figure is the median of the rounds with the lowest and the highest;
// *_ratio is the case's median over the baseline's (what a page keeps of
// its layers should not grow with the number of looks).
//   METER_BANK_ROUNDS=n      rounds per case (default 3)
//   METER_BANK_METERS=n      meters on the page (default 1000)
//   METER_BANK_WRITE=PATH    only writes the case "own colours" to PATH
//   KIOSK_BENCH_PROGRAM=P    another build of the kiosk to measure (an older
//                            one for a before-and-after figure; it needs the
//                            device specification folder beside it)

#include "Model/Container/ProjectFileWriter.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "Model/ProjectConfig.h"
#include "tools/demofile/DemoMeterWidgets.h"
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kPageDeadline = 240s;
constexpr auto kShowing = 5s;
constexpr int kMeterSide = 1000;

int settingOr(const char* name, int fallback)
{
    const int set = qEnvironmentVariableIntValue(name);
    return set > 0 ? set : fallback;
}

// The demo's mixer page with its widgets replaced by `count` meters of
// 1000 x 1000 pixels on the mixer's input channel meters, one over the
// other; and no other page. With `ownColours` each meter's unlit and lit
// colours differ a little from every other's.
std::unique_ptr<ProjectConfig> meterBank(int count, bool ownColours)
{
    auto config = MixerPageAlone::build();
    PageInfo& page = MixerPageAlone::page(*config);
    for (int index = 0; index < count; ++index) {
        // All in one place: the page shows them scaled, and meters of one look
        // at places between screen pixels would be drawings of their own.
        const DemoWidgets::Placement place {12, 12, kMeterSide, kMeterSide};
        auto meter = DemoWidgets::make(WIDGETTYPE_METER, "Meter " + std::to_string(index + 1), place, index);
        const int channel = index % 16;
        DemoWidgets::bind(*meter, {DemoProject::DeviceId, DemoProject::ChannelMeterId, channel, -1,
                                   "@SCPMTR:DZM:InCh/Level " + std::to_string(channel)});
        DemoMeterWidgets::styleMeter(*meter, kMeterSide / 2);
        auto* design = meter->design<MeterWidgetInfo>();
        design->ColorStyle = COLORSTYLE_SINGLE;
        if (ownColours) {
            *design->Off = ColorInfo(20 + index % 100, 20 + (index / 100) % 100, 40);
            *design->On = ColorInfo(60, 160 + index % 90, 40 + (index / 90) % 90);
        } else {
            *design->On = ColorInfo(60, 200, 60);
        }
        meter->Label->Visible = false;
        page.Widgets->append(std::move(meter));
    }
    return config;
}

bool writeFile(const QString& path, int count, bool ownColours)
{
    int code = 0;
    return ProjectFile::writeControllerFile(path.toStdString(), *meterBank(count, ownColours),
                                            DemoProject::ControllerId, DemoProject::FileFormatVersion, false, code);
}

struct Round
{
    std::optional<double> pageSeconds;
    double firstMiB = 0;
    double rssMiB = 0;
    std::string problem;
};

class KioskRun
{
public:
    KioskRun(const QString& file, const QString& home) : m_kiosk(QStringLiteral(KIOSK_EXECUTABLE), file, home) {}

    Round measure()
    {
        Round round;
        const auto confirmed = m_kiosk.enterCode(DemoProject::PowerUserCode, round.problem);
        if (!confirmed)
            return round;
        const auto page = m_kiosk.mark("page", kPageDeadline);
        const qint64 pid = m_kiosk.processId();
        if (!page) {
            round.rssMiB = KioskBenchProcess::peakResidentMiB(pid);
            round.problem = "no page within the deadline";
            return round;
        }
        round.pageSeconds = double(page->at - *confirmed) / 1e9;
        round.firstMiB = double(page->maxResidentKiB) / 1024;
        std::this_thread::sleep_for(kShowing);
        round.rssMiB = KioskBenchProcess::peakResidentMiB(pid);
        return round;
    }

private:
    KioskBenchProcess m_kiosk;
};

struct Case
{
    const char* name;
    bool ownColours;
};

const Case kCases[] = {{"one_look", false}, {"own_colours", true}};

std::map<std::string, RoundFigures> g_figures;

void BM_KioskMeterBank(benchmark::State& state)
{
    const Case& which = kCases[state.range(0)];
    const int meters = settingOr("METER_BANK_METERS", 1000);
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("MeterBank.kqzc"));
    if (!writeFile(file, meters, which.ownColours)) {
        state.SkipWithError("the controller file was not written");
        return;
    }
    std::printf("%s: %d meters, a file of %.1f MB\n", which.name, meters, double(QFile(file).size()) / 1e6);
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
        for (int round = 0, count = settingOr("METER_BANK_ROUNDS", 3); round < count; ++round) {
            Round figure;
            {
                KioskRun kiosk(file, home.path());
                figure = kiosk.measure();
            }
            std::printf("%s round %d:", which.name, round + 1);
            if (figure.pageSeconds) {
                figures.add("page_s", *figure.pageSeconds);
                figures.add("first_MiB", figure.firstMiB);
                std::printf(" page %.2f s, peak RSS at the first frame %.0f MiB,", *figure.pageSeconds,
                            figure.firstMiB);
            }
            figures.add("rss_MiB", figure.rssMiB);
            std::printf(" peak RSS %.0f MiB%s%s; load average %s\n", figure.rssMiB, figure.problem.empty() ? "" : ", ",
                        figure.problem.c_str(), KioskBenchProcess::loadAverage().c_str());
            std::fflush(stdout);
        }
    }
    figures.report(state);
    if (which.ownColours) {
        figures.reportRatios(state, g_figures[kCases[0].name], {"page_s", "first_MiB", "rss_MiB"});
    }
    state.SetLabel("load average " + KioskBenchProcess::loadAverage());
    mixer.stop();
}

BENCHMARK(BM_KioskMeterBank)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QByteArray only = qgetenv("METER_BANK_WRITE");
    if (!only.isEmpty())
        return writeFile(QString::fromLocal8Bit(only), settingOr("METER_BANK_METERS", 1000), true) ? 0 : 1;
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
