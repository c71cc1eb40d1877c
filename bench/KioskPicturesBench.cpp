// A page of large pictures as the operator meets it: the real kiosk on the
// display of the environment (run it under xvfb-run) opening a page of 100,
// 400 or 1,000 on/off buttons of 1000 x 1000 pixels stacked in one place,
// each with a 1000 x 1000 picture of its own, or (the baseline) all of them
// showing one picture:
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench/kiosk_pictures_bench
//
// A round starts the kiosk on the case's file, types the code and measures:
// - page_s: the code's confirming key to the page's first frame on screen;
// - first_MiB: the kiosk's peak resident memory up to that frame;
// - rss_MiB: its peak resident memory a few seconds later.
// Each figure is the median of the rounds with the lowest and the highest;
// *_ratio is the case's median over the baseline's of the same number of
// buttons (what a page keeps of its pictures should not grow with their
// number).
//   PICTURES_ROUNDS=n        rounds per case (default 3)
//   KIOSK_BENCH_PROGRAM=P    another build of the kiosk to measure (an older
//                            one for a before-and-after figure; it needs the
//                            device specification folder beside it)

#include "tests/Support/PictureButtonsFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "KioskBenchProcess.h"
#include "RoundFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kPageDeadline = 300s;
constexpr auto kShowing = 3s;
constexpr int kSide = 1000;
const int kCounts[] = {100, 400, 1000};

std::map<std::string, RoundFigures> g_figures;

void BM_KioskPictures(benchmark::State& state)
{
    const int count = kCounts[state.range(0)];
    const bool own = state.range(1) != 0;
    const std::string name = std::to_string(count) + (own ? "_own" : "_shared");
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString file = home.filePath(QStringLiteral("Pictures.kqzc"));
    if (!PictureButtonsFile::write(file.toStdString(), count, kSide, own)) {
        state.SkipWithError("the controller file was not written");
        return;
    }
    std::printf("%s: a file of %.1f MB\n", name.c_str(), double(QFile(file).size()) / 1e6);
    const int rounds =
        qEnvironmentVariableIsSet("PICTURES_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("PICTURES_ROUNDS")) : 3;
    RoundFigures& figures = g_figures[name];
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            KioskBenchProcess kiosk(QStringLiteral(KIOSK_EXECUTABLE), file, home.path());
            std::string problem;
            const auto confirmed = kiosk.enterCode(DemoProject::PowerUserCode, problem);
            const auto page = confirmed ? kiosk.mark("page", kPageDeadline) : std::nullopt;
            if (page) {
                figures.add("page_s", double(page->at - *confirmed) / 1e9);
                figures.add("first_MiB", double(page->maxResidentKiB) / 1024);
                std::this_thread::sleep_for(kShowing);
            } else if (problem.empty()) {
                problem = "no page within the deadline (or the kiosk ended)";
            }
            const double peak = KioskBenchProcess::peakResidentMiB(kiosk.processId());
            figures.add("rss_MiB", peak);
            std::printf("%s round %d: page %.2f s, first frame %.0f MiB, peak RSS %.0f MiB%s%s; load average %s\n",
                        name.c_str(), round + 1, page ? double(page->at - *confirmed) / 1e9 : -1.0,
                        page ? double(page->maxResidentKiB) / 1024 : -1.0, peak, problem.empty() ? "" : ", ",
                        problem.c_str(), KioskBenchProcess::loadAverage().c_str());
            std::fflush(stdout);
        }
    }
    figures.report(state);
    if (own)
        figures.reportRatios(state, g_figures[std::to_string(count) + "_shared"], {"page_s", "first_MiB", "rss_MiB"});
    state.SetLabel("load average " + KioskBenchProcess::loadAverage());
}

// The baseline of each count first, then its own pictures.
BENCHMARK(BM_KioskPictures)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Offscreen: this process only writes the files (pictures need a GUI
    // application); the kiosk shows them on the display.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (platform.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platform);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs a display: run under xvfb-run\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
