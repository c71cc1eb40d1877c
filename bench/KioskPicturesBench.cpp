// A page of large pictures as the operator meets it: the real kiosk on the
// display of the environment (run it under xvfb-run), full screen, opening
// a page of on/off buttons each with a 1000 x 1000 picture of its own, or
// (the baseline) the same page whose buttons all show one picture. The top
// button switches channel 1 of the demo mixer, a simulator in this process
// at the demo's fixed address 127.0.0.2: run it where that address is free,
// e.g. in a network namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1920x1080x24" bench/kiosk_pictures_bench'
// The pages:
// - cascade10, cascade30, cascade60: 10, 30 or 60 buttons of 700 x 600
//   cascaded over the page, each partly in sight (the pictures drawn at
//   700 x 600);
// - stacked100, stacked1000: 100 or 1,000 buttons of 1000 x 1000 stacked
//   in one place;
// - tiled30, tiled60, tiled100: 30, 60 or 100 buttons side by side in rows
//   over the page, none covering another;
// - partly1000: 1,000 buttons of 60 x 50 in 25 rows of 40, each covering
//   part of its neighbours, every one partly in sight;
// - gif10, gif100: 10 buttons cascaded as above, or 100 stacked, each with
//   its own copy of a GIF of a few dozen bytes whose logical screen is
//   8,192 x 8,192 (one 1 x 1 picture in it); no baseline of their own;
// - hostile_<row>: the page of cascade10 whose button 6 of 10 (in the
//   middle of the cascade; in hostile_textbomb_top the top button) holds
//   a hostile picture in place of its own; the baseline is cascade10_own,
//   every picture ordinary, and *_ratio each figure's median over that
//   one's (run it first: --benchmark_filter='cascade10_own|hostile'). The
//   rows: textbomb, a PNG of 32 x 32 with 300 compressed text chunks that
//   each inflate to 8 MiB (a file of 2.5 MB; the kiosk shows its pixels,
//   the text left unread); svgz, an SVGZ of 1 GiB of spaces (1 MB); ptmx
//   and diskpicture, SVGs whose image names /dev/ptmx or a PNG on the disk;
//   datauri, an SVG holding a PNG of 8,192 x 8,192 as a data: URI; icon, an
//   ICO whose 16 x 16 entry holds that PNG; scans, a progressive JPEG of
//   20,000 scans; paths, an SVG of 100,000 paths. Each but textbomb shows
//   as missing (the button's plain face); a page that never settles or a
//   kiosk that outlives SIGTERM is a problem in the round's line.
// Each page has a page-jump button to a second page, which has one back.
// Each page's press has a baseline of its own: the same top button alone on
// its page (*_alone, nothing beneath it); press_*_alone_ratio is the press's
// median over that one's.
//
// A round starts the kiosk on the case's file, types the code and measures:
// - page_s: the code's confirming key to the page's first frame on screen;
// - last_change_s: the code's key to the screen's last change once the page
//   has settled (its last picture; the top button also shows the mixer's
//   channel state by then);
// - first_MiB: the kiosk's peak resident memory up to that frame;
// - rest_cpu_ms: the kiosk's CPU time (every thread) over 10 s at rest on
//   the settled page;
// - press_s: a press (button down) of the top button to its pressed look on
//   the screen (the X server's pixels, ScreenWatch);
// - press_cpu_ms, press_gui_ms: the kiosk's CPU time for the press and the
//   release, every thread's (less the rate at rest) and the GUI thread's
//   own (its schedstat), each until the kiosk has been quiet for a second;
// - return_s (half the changed pixels show the page), return_first_s,
//   return_last_s (the screen's first and last change), return_cpu_ms,
//   return_gui_ms: the same for a return to the page from the second page
//   (its page-jump button pressed);
// - sigterm_s: SIGTERM sent right after another return was pressed (while
//   its pictures come) to the kiosk's end;
// - rss_MiB: its peak resident memory by the end of the round.
// Each figure is the median of the rounds with the lowest and the highest;
// *_ratio is the case's median over the baseline's of the same page (what a
// page costs should not grow with the number of its pictures).
//   PICTURES_ROUNDS=n        rounds per case (default 3)
//   KIOSK_BENCH_PROGRAM=P    another build of the kiosk to measure (an older
//                            one for a before-and-after figure; it needs the
//                            device specification folder beside it)
// - helper_MiB, helper_cpu_ms: the largest peak resident memory of the
//   kiosk's picture helpers (its child processes) and the processor time
//   they took in all, read at the end of the round before SIGTERM (every
//   helper still runs then: one ends only when it fails). The kiosk's own
//   figures above leave them out; return_helper_cpu_ms: the helpers'
//   processor time over the return to the page (leave and return).
//   --benchmark_filter=R     the cases to run (e.g. cascade)
//   PICTURES_KEEP_FILES=D    also keeps each case's controller file in folder
//                            D, as <case>.kqzc (to open in the kiosk by hand)

#include "tests/Support/HostilePictures.h"
#include "tests/Support/PictureButtonsFile.h"
#include "tests/Support/ScreenGif.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "KioskBenchProcess.h"
#include "RoundFigures.h"
#include "ScreenWatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPageDeadline = 300s;
constexpr auto kChangeDeadline = 180s;
constexpr auto kQuitDeadline = 180s;
constexpr auto kRestMeasure = 10s;
// The kiosk is quiet when its threads together ran less than this over
// kQuietSpan.
constexpr double kQuietMs = 5;
constexpr auto kQuietSpan = 1s;
constexpr auto kSample = 50ms;
constexpr auto kRestSpan = 2s;
// The share of the changed pixels that must show the new picture.
constexpr double kShownShare = 0.5;
constexpr int kPictureSide = 1000;
// The demo page, and the full-screen kiosk's screen.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

enum class Arrangement { Cascaded, Stacked, Tiled, PartlyInSight };

struct Case
{
    const char* name;
    int count;
    QSize button;
    Arrangement arrangement;
    // Each button shows its own copy of the small GIF of a huge logical
    // screen instead of a picture (no baseline).
    bool gif = false;
    // Rows of this many (tiled, partly in sight).
    int columns = 0;
    // One button shows this picture instead of its own (baseline
    // cascade10_own): button `hostileAt`, counted from the bottom one.
    QByteArray (*hostile)() = nullptr;
    int hostileAt = 0;
};

// The baseline of the hostile pages: the same page, every picture ordinary.
const char* const kHostileBaseline = "cascade10_own";

// A PNG of 8,192 x 8,192 in one colour, with every pixel in its data.
QByteArray hugePng()
{
    return HostilePictures::craftedPng(8192, 8192, false, QColor(60, 140, 90));
}

QByteArray textBomb()
{
    return HostilePictures::textBombPng(300, 8 << 20, QColor(200, 60, 40));
}

QByteArray svgzBomb()
{
    return HostilePictures::svgzOfSpaces(qint64(1) << 30);
}

QByteArray svgPtmx()
{
    return HostilePictures::svgNaming("/dev/ptmx");
}

QByteArray svgDiskPicture()
{
    return HostilePictures::svgNaming("/usr/share/pixmaps/debian-logo.png");
}

QByteArray svgDataUri()
{
    return HostilePictures::svgEmbedding(hugePng());
}

QByteArray iconOfHugePng()
{
    return HostilePictures::iconHolding(hugePng());
}

QByteArray manyScans()
{
    return HostilePictures::manyScansJpeg(20000);
}

QByteArray manyPaths()
{
    return HostilePictures::svgPaths(100000);
}

const Case kCases[] = {
    {"cascade10", 10, {700, 600}, Arrangement::Cascaded},
    {"cascade30", 30, {700, 600}, Arrangement::Cascaded},
    {"cascade60", 60, {700, 600}, Arrangement::Cascaded},
    {"stacked100", 100, {1000, 1000}, Arrangement::Stacked},
    {"tiled30", 30, {160, 126}, Arrangement::Tiled, false, 6},
    {"tiled60", 60, {96, 105}, Arrangement::Tiled, false, 10},
    {"tiled100", 100, {96, 63}, Arrangement::Tiled, false, 10},
    {"gif10", 10, {700, 600}, Arrangement::Cascaded, true},
    {"gif100", 100, {1000, 1000}, Arrangement::Stacked, true},
    {"stacked1000", 1000, {1000, 1000}, Arrangement::Stacked},
    {"partly1000", 1000, {60, 50}, Arrangement::PartlyInSight, false, 40},
    {"hostile_textbomb", 10, {700, 600}, Arrangement::Cascaded, false, 0, textBomb, 5},
    {"hostile_textbomb_top", 10, {700, 600}, Arrangement::Cascaded, false, 0, textBomb, 9},
    {"hostile_svgz", 10, {700, 600}, Arrangement::Cascaded, false, 0, svgzBomb, 5},
    {"hostile_ptmx", 10, {700, 600}, Arrangement::Cascaded, false, 0, svgPtmx, 5},
    {"hostile_diskpicture", 10, {700, 600}, Arrangement::Cascaded, false, 0, svgDiskPicture, 5},
    {"hostile_datauri", 10, {700, 600}, Arrangement::Cascaded, false, 0, svgDataUri, 5},
    {"hostile_icon", 10, {700, 600}, Arrangement::Cascaded, false, 0, iconOfHugePng, 5},
    {"hostile_scans", 10, {700, 600}, Arrangement::Cascaded, false, 0, manyScans, 5},
    {"hostile_paths", 10, {700, 600}, Arrangement::Cascaded, false, 0, manyPaths, 5},
};

// Cascaded: each button a little further right and down, the last still on
// the page clear of its page-jump button's row. Tiled: side by side with a
// gap of 4. Partly in sight: each a part of its size on from the one before.
QPoint stepOf(const Case& c)
{
    switch (c.arrangement) {
    case Arrangement::Cascaded:
        return QPoint(std::max(1, (kPageWidth - 24 - c.button.width()) / c.count),
                      std::max(1, (kPageHeight - 100 - c.button.height()) / c.count));
    case Arrangement::Tiled:
        return QPoint(c.button.width() + 4, c.button.height() + 4);
    case Arrangement::PartlyInSight:
        return QPoint(c.button.width() * 2 / 5, c.button.height() / 2);
    case Arrangement::Stacked:
        break;
    }
    return QPoint();
}

PictureButtonsFile::Layout layoutOf(const Case& c)
{
    PictureButtonsFile::Layout layout {c.button, stepOf(c), true, true};
    layout.columns = c.columns;
    return layout;
}

// Where the top button stands on the page.
QPoint topPlace(const Case& c)
{
    return PictureButtonsFile::placeOf(layoutOf(c), c.count - 1);
}

// Where the full-screen kiosk shows a point of the page: the page scaled to
// fit the screen, kept in proportion and centred.
QPoint onScreen(const QPointF& onPage)
{
    const double scale = std::min(double(kScreenWidth) / kPageWidth, double(kScreenHeight) / kPageHeight);
    const double left = (kScreenWidth - kPageWidth * scale) / 2;
    const double top = (kScreenHeight - kPageHeight * scale) / 2;
    return QPoint(int(std::lround(left + onPage.x() * scale)), int(std::lround(top + onPage.y() * scale)));
}

// The nanoseconds a task ran, from its scheduler's count.
double taskNs(const std::string& path)
{
    std::ifstream stat(path);
    double nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds;
}

double guiThreadMs(qint64 pid)
{
    return taskNs("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat") / 1e6;
}

// Every thread of the process.
double processMs(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double total = 0;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        total += taskNs((tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat")).toStdString());
    return total / 1e6;
}

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool moveTo(const QPoint& at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool button(const char* action)
{
    return xdotool({QString::fromLatin1(action), QStringLiteral("1")});
}

// The running kiosk's work for one operator action.
class Watch
{
public:
    explicit Watch(qint64 pid) : m_pid(pid) {}

    // The process's CPU rate at rest, in ms per second.
    double restRate() const
    {
        const double before = processMs(m_pid);
        std::this_thread::sleep_for(kRestSpan);
        return (processMs(m_pid) - before) / std::chrono::duration<double>(kRestSpan).count();
    }

    // Waits until every thread of the kiosk has been quiet for kQuietSpan
    // (the GUI thread and the picture decoder alike); false past the
    // deadline.
    bool untilQuiet() const
    {
        const auto start = Clock::now();
        std::vector<double> samples {processMs(m_pid)};
        const std::size_t span = std::size_t(kQuietSpan / kSample);
        while (Clock::now() - start < kChangeDeadline) {
            std::this_thread::sleep_for(kSample);
            samples.push_back(processMs(m_pid));
            if (samples.size() > span + 2 && samples.back() - samples[samples.size() - 1 - span] < kQuietMs)
                return true;
        }
        return false;
    }

    // The process's CPU time over kRestMeasure at rest.
    double restCpu() const
    {
        const double before = processMs(m_pid);
        std::this_thread::sleep_for(kRestMeasure);
        return processMs(m_pid) - before;
    }

    // What one action cost: CPU time of every thread (less the rate at
    // rest) and of the GUI thread, and when the screen took the new picture,
    // began and ended changing (seconds from the action; negative when
    // nothing changed).
    struct Cost
    {
        double cpu = 0;
        double gui = 0;
        double shown = -1;
        double first = -1;
        double last = -1;
    };

    // Runs `act` and waits until quiet.
    std::optional<Cost> measure(const std::function<bool()>& act, double rest, ScreenWatch* screen) const
    {
        const double before = processMs(m_pid);
        const double guiBefore = guiThreadMs(m_pid);
        const auto start = Clock::now();
        if (screen)
            screen->start();
        const long long acted = KioskBenchProcess::monotonicNanoseconds();
        if (!act())
            return std::nullopt;
        const bool quiet = untilQuiet();
        if (screen)
            screen->stop();
        if (!quiet)
            return std::nullopt;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Cost cost;
        cost.cpu = std::max(0.0, processMs(m_pid) - before - rest * seconds);
        cost.gui = guiThreadMs(m_pid) - guiBefore;
        const auto since = [acted](long long at) { return at < 0 ? -1.0 : double(at - acted) / 1e9; };
        if (screen) {
            cost.shown = since(screen->arrival(kShownShare));
            cost.first = since(screen->firstChange());
            cost.last = since(screen->lastChange());
        }
        return cost;
    }

private:
    const qint64 m_pid;
};

std::map<std::string, RoundFigures> g_figures;

// The case's page; `alone`: its top button alone, where it stands.
std::unique_ptr<ProjectConfig> projectOf(const Case& c, bool own, bool alone)
{
    PictureButtonsFile::Layout layout = layoutOf(c);
    if (alone)
        layout.first = topPlace(c);
    auto config = PictureButtonsFile::build(alone ? 1 : c.count, kPictureSide, own, layout);
    if (c.gif) {
        const QByteArray gif = screenGif(8192, 8192);
        for (auto& image : config->Images->images)
            image->setData(reinterpret_cast<const unsigned char*>(gif.constData()), std::size_t(gif.size()));
    }
    if (c.hostile) {
        const QByteArray bytes = c.hostile();
        ImagesInfo& images = *config->Images;
        ImageInfo& image = *images.images.at(std::size_t(c.hostileAt));
        images.totalDataSize -= image.rawDataSize;
        image.setData(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
        images.totalDataSize += image.rawDataSize;
    }
    for (const auto& panel : config->Controllers->panels)
        panel->Global->FullScreenStyle = true;
    return config;
}

// The case's name with its baseline's suffix; a hostile page is named
// after its row alone.
std::string nameOf(const Case& c, bool own, bool alone)
{
    if (c.hostile)
        return c.name;
    return std::string(c.name) + (alone ? "_alone" : own ? "_own" : "_shared");
}

void runCase(benchmark::State& state, const Case& c, bool own, bool alone)
{
    const std::string name = nameOf(c, own, alone);
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("Pictures.kqzc"));
    if (!PictureButtonsFile::write(file.toStdString(), *projectOf(c, own, alone))) {
        state.SkipWithError("the controller file was not written");
        return;
    }
    std::printf("%s: a file of %.1f MB\n", name.c_str(), double(QFile(file).size()) / 1e6);
    // A copy to open in the kiosk by hand, for a look at the page.
    if (const QString keep = qEnvironmentVariable("PICTURES_KEEP_FILES"); !keep.isEmpty()) {
        const QString copy = QDir(keep).filePath(QString::fromStdString(name) + QStringLiteral(".kqzc"));
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            std::fprintf(stderr, "the file was not kept as %s\n", qPrintable(copy));
    }
    const int rounds =
        qEnvironmentVariableIsSet("PICTURES_ROUNDS") ? std::max(1, qEnvironmentVariableIntValue("PICTURES_ROUNDS")) : 3;
    // The top button's middle where it shows (cascaded: its own part), and
    // the page-jump buttons'.
    const QPoint top = onScreen(QPointF(topPlace(c)) + QPointF(std::min(c.button.width(), kPageWidth - 24) / 2.0,
                                                               std::min(c.button.height(), kPageHeight - 100) / 2.0));
    const QPoint jump = onScreen(QRectF(PictureButtonsFile::jumpPlace()).center());
    ScreenWatch screen(qgetenv("DISPLAY").toStdString());
    devsim::SimulatorOptions options;
    options.address = "127.0.0.2";
    options.productName = DemoProject::DeviceModel;
    devsim::DeviceSimulator mixer(options);
    if (!mixer.start()) {
        state.SkipWithError(("the mixer did not start: " + mixer.lastError()).c_str());
        return;
    }
    RoundFigures& figures = g_figures[name];
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            KioskBenchProcess kiosk(QStringLiteral(KIOSK_EXECUTABLE), file, home.path());
            std::string problem;
            const auto confirmed = kiosk.enterCode(DemoProject::PowerUserCode, problem);
            if (confirmed)
                screen.start();
            const auto page = confirmed ? kiosk.mark("page", kPageDeadline) : std::nullopt;
            std::optional<Watch::Cost> down, up, leave, back;
            std::optional<double> quit;
            // Read before the kiosk is ended.
            double peak = -1;
            if (page) {
                figures.add("page_s", double(page->at - *confirmed) / 1e9);
                figures.add("first_MiB", double(page->maxResidentKiB) / 1024);
                const Watch watch(kiosk.processId());
                // The mixer connected and its channel read (the top button
                // shows its state), the page settled, the pointer over the
                // top button.
                const std::string readOn = std::string("get ") + DemoProject::ChannelOnAddress;
                const bool settled = mixer.waitForLine(readOn, 120s) && watch.untilQuiet();
                screen.stop();
                if (settled && screen.lastChange() >= 0)
                    figures.add("last_change_s", double(screen.lastChange() - *confirmed) / 1e9);
                if (!settled || !moveTo(top) || !watch.untilQuiet()) {
                    problem = "the page did not settle";
                } else {
                    figures.add("rest_cpu_ms", watch.restCpu());
                    const double rest = watch.restRate();
                    down = watch.measure([] { return button("mousedown"); }, rest, &screen);
                    up = watch.measure([] { return button("mouseup"); }, rest, nullptr);
                    leave = moveTo(jump) && watch.untilQuiet()
                                ? watch.measure([] { return button("click"); }, rest, nullptr)
                                : std::nullopt;
                    const double helpersBefore = KioskBenchProcess::childrenOf(kiosk.processId()).cpuMs;
                    back = leave ? watch.measure([] { return button("click"); }, rest, &screen) : std::nullopt;
                    if (back)
                        figures.add("return_helper_cpu_ms",
                                    KioskBenchProcess::childrenOf(kiosk.processId()).cpuMs - helpersBefore);
                    if (down && up) {
                        figures.add("press_cpu_ms", down->cpu + up->cpu);
                        figures.add("press_gui_ms", down->gui + up->gui);
                        if (down->shown >= 0)
                            figures.add("press_s", down->shown);
                    }
                    if (back) {
                        figures.add("return_cpu_ms", back->cpu);
                        figures.add("return_gui_ms", back->gui);
                        if (back->shown >= 0)
                            figures.add("return_s", back->shown);
                        if (back->first >= 0)
                            figures.add("return_first_s", back->first);
                        if (back->last >= 0)
                            figures.add("return_last_s", back->last);
                    }
                    // Left once more, and SIGTERM right after the return is
                    // pressed: a quit while the page's pictures come.
                    const bool leftAgain = back && button("click") && watch.untilQuiet() && button("click");
                    if (leftAgain) {
                        peak = KioskBenchProcess::peakResidentMiB(kiosk.processId());
                        const KioskBenchProcess::Children helpers = KioskBenchProcess::childrenOf(kiosk.processId());
                        if (helpers.count > 0) {
                            figures.add("helper_MiB", helpers.peakMiB);
                            figures.add("helper_cpu_ms", helpers.cpuMs);
                        }
                        quit = kiosk.terminate(kQuitDeadline, problem);
                        if (quit)
                            figures.add("sigterm_s", *quit);
                    }
                    if (!down || !up || !back || !leftAgain)
                        problem = "an action did not settle (or xdotool failed)";
                }
            } else if (problem.empty()) {
                problem = "no page within the deadline (or the kiosk ended)";
            }
            if (peak < 0)
                peak = KioskBenchProcess::peakResidentMiB(kiosk.processId());
            figures.add("rss_MiB", peak);
            std::printf("%s round %d: page %.2f s, first frame %.0f MiB; press %.3f s, %.0f ms CPU (GUI %.0f); "
                        "return %.3f s (first %.3f, last %.3f), %.0f ms CPU (GUI %.0f); SIGTERM %.2f s; "
                        "peak RSS %.0f MiB%s%s; load average %s\n",
                        name.c_str(), round + 1, page ? double(page->at - *confirmed) / 1e9 : -1.0,
                        page ? double(page->maxResidentKiB) / 1024 : -1.0, down ? down->shown : -1.0,
                        down && up ? down->cpu + up->cpu : -1.0, down && up ? down->gui + up->gui : -1.0,
                        back ? back->shown : -1.0, back ? back->first : -1.0, back ? back->last : -1.0,
                        back ? back->cpu : -1.0, back ? back->gui : -1.0, quit ? *quit : -1.0, peak,
                        problem.empty() ? "" : ", ", problem.c_str(), KioskBenchProcess::loadAverage().c_str());
            std::fflush(stdout);
        }
    }
    figures.report(state);
    if (c.hostile)
        figures.reportRatios(state, g_figures[kHostileBaseline],
                             {"page_s", "first_MiB", "last_change_s", "rest_cpu_ms", "press_s", "press_cpu_ms",
                              "press_gui_ms", "return_s", "return_first_s", "return_last_s", "return_cpu_ms",
                              "return_gui_ms", "return_helper_cpu_ms", "helper_MiB", "helper_cpu_ms", "sigterm_s",
                              "rss_MiB"});
    else if (own && !alone)
        figures.reportRatios(state, g_figures[std::string(c.name) + "_shared"],
                             {"page_s", "first_MiB", "press_s", "press_cpu_ms", "return_s", "return_cpu_ms",
                              "rss_MiB", "press_gui_ms", "return_gui_ms", "last_change_s"});
    // The press against the same press with nothing beneath.
    if (!alone) {
        const RoundFigures& lone = g_figures[std::string(c.name) + "_alone"];
        for (const char* press : {"press_s", "press_cpu_ms", "press_gui_ms"}) {
            if (lone.median(press) > 0)
                state.counters[std::string(press) + "_alone_ratio"] = figures.median(press) / lone.median(press);
        }
    }
    state.SetLabel("load average " + KioskBenchProcess::loadAverage());
}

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
    // The baselines of each page first (its top button alone, all its
    // buttons showing one picture), then its own pictures.
    for (const Case& c : kCases) {
        for (const auto& [own, alone] : {std::pair(false, true), std::pair(false, false), std::pair(true, false)}) {
            if ((c.gif || c.hostile) && !own)
                continue;
            benchmark::RegisterBenchmark(("BM_KioskPictures/" + nameOf(c, own, alone)).c_str(),
                                         [&c, own = own, alone = alone](benchmark::State& state) {
                                             runCase(state, c, own, alone);
                                         })
                ->Iterations(1)
                ->Unit(benchmark::kSecond)
                ->UseRealTime();
        }
    }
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
