// 256 level meters on one page of the kiosk's page view, bound through the
// real controller to a simulated mixer that streams all 256 meter values
// every `kRoundMs` milliseconds (one meter line of 256 levels), as fast as
// the simulator and the controller deliver them. Reports the share of one
// core the page takes (the GUI thread, and the whole process, which also
// runs the simulator and the controller), the GUI thread's time per repaint
// of the view, and how far each meter lags behind the newest value the
// controller received for it, sampled every display frame (the sampling's
// own time is taken out of the GUI thread's share).
//
// The floors, in the same rounds: the plainest Qt programs that show the
// same 256 bars (unlit part and lit part of each) taking new values at the
// rate the meters got them, handed over at the display frame's pace (the
// first value after a quiet spell at once, the next no sooner than one
// frame interval plus a millisecond after the last hand-over), so that all
// repaint as often:
// - "item": one QGraphicsItem in a plain QGraphicsView that paints all 256
//   bars and is updated once per frame;
// - "widget": one plain QWidget that paints all 256 bars and is updated
//   once per frame.
// Each round runs the page and then both floors; every figure is the median
// of the rounds, with the lowest and highest beside it, and the ratios are
// taken round by round. All run in the event loop as the program does.
// Also the idle page: 256 meters with no traffic. Each figure carries the
// load average.
//
// The frame benchmarks time the GUI thread's work for one frame in which
// every bar moves, from the hand-over to the end of the repaint, for the
// page and for both floors.
//
// Pinned to two processors of a Release build, the page on the offscreen
// platform (the default here):
//   taskset -c 2,3 build-release/bench/meter_page_bench --benchmark_counters_tabular=true

#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/ControllerFacade.h"
#include "Controller/IParamObserver.h"
#include "Controller/QZCController.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "Model/ProjectRoot.h"
#include "Model/PropertyKeys.h"
#include "View/Page/Page.h"
#include "View/Page/PageView.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/DisplayFrame.h"
#include "View/Widgets/IFrameClock.h"
#include "View/Widgets/Meter.h"
#include "tests/Support/PaintCount.h"
#include "tools/devsim/DeviceSimulator.h"

#include "RoundFigures.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kMeters = 256;
constexpr int kRoundMs = 10;
constexpr int kRounds = 5;
constexpr auto kWindow = 3s;
constexpr auto kFrame = std::chrono::microseconds(16667);
const char* const kModel = "DZM-16";
const char* const kAddress = "127.93.0.30";

std::string meterAddress(int index)
{
    return "@SCPMTR:DZM:InCh/Level " + std::to_string(index);
}

double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0;
    file >> one;
    return one;
}

double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The calling thread's CPU time, finer than getrusage's.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The newest value the controller handed over for one meter, and when.
class NewestValue : public IParamObserver
{
public:
    explicit NewestValue(int index) : m_index(index) {}
    void notifyListData(const std::vector<TRLN_Communications::ZKListData>&) override {}
    void notifyListInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&,
                        const std::vector<TRLN_Communications::ListInfoItem>&) override
    {
    }
    void notifyTransport(std::int32_t, const TransportFlags&) override {}
    void notifyPlayInfo(std::int32_t, bool, bool, std::int32_t, const PlayInfoTexts&) override {}
    void notifyRawValue(int, std::int32_t value, const std::string&) override
    {
        if (value != this->value.load()) {
            this->value = value;
            at = Clock::now().time_since_epoch().count();
            ++changes;
        }
    }
    void notifyOnline(std::uint32_t) override {}
    void notifyOffline(std::uint32_t) override {}
    void notifyEmergency(std::uint32_t) override {}
    void notifyEmergencyCleared(std::uint32_t) override {}
    void notifyViewStepValue(int) override {}
    bool isViewStepMode() const override { return false; }
    std::string modelName() const override { return kModel; }
    std::string parameterId() const override { return "internal,\"InCh.Meter\",0,-1"; }
    std::string address() const override { return meterAddress(m_index); }

    std::atomic<int> value {-1};
    std::atomic<std::int64_t> at {0};
    std::atomic<std::int64_t> changes {0};

private:
    const int m_index;
};

struct Rig
{
    explicit Rig(bool meters)
    {
        devsim::SimulatorOptions options;
        options.address = kAddress;
        options.productName = kModel;
        options.meters = meters;
        options.meterInterval = std::chrono::milliseconds(kRoundMs);
        options.meterValueCount = kMeters;
        device = std::make_unique<devsim::DeviceSimulator>(options);
        device->start();
        spec = std::make_shared<Spec>();
        auto controller = std::make_unique<QZCController>(registry);
        controller->initialize(QZCController::kKioskApplication);
        controller->setDeviceSpec(std::shared_ptr<const Device::CExtract>(spec, &spec->extract));
        auto project = std::make_unique<ProjectRoot>();
        project->Config->Global->IPAddress = {"127.0.0.1"};
        project->Config->Global->MACAddress = {"00:00:00:00:00:00"};
        auto info = std::make_unique<DeviceInfo>();
        info->DevId = deviceId();
        info->ModelName = kModel;
        project->Config->Devices->append(std::move(info));
        controller->replaceProject(std::move(project), "", 1);
        facade = std::make_unique<ControllerFacade>(std::move(controller));
    }
    ~Rig()
    {
        facade->setMode(1);
        facade.reset();
    }
    static std::uint32_t deviceId() { return 0x7F5D001Eu; }

    struct Spec
    {
        Spec() : manager(KIOSK_DEMO_SPEC_FOLDER), extract(manager)
        {
            manager.loadAll();
            extract.registerKeyFormats();
        }
        Device::CSpecManager manager;
        Device::CExtract extract;
    };

    std::unique_ptr<devsim::DeviceSimulator> device;
    std::shared_ptr<Spec> spec;
    TRLN_Communications::DataManager registry;
    std::unique_ptr<ControllerFacade> facade;
};

// Runs the event loop until `done` answers true or the deadline passes.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    check.start(50);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// What one window of the event loop cost the GUI thread, the sampler's own
// time taken out.
struct Window
{
    double wall = 0;
    double gui = 0;
    double process = 0;
    std::int64_t repaints = 0;
};

// Runs the event loop for kWindow, calling `sample` at every display frame.
Window runWindow(QWidget& viewport, const std::function<void()>& sample = {})
{
    PaintCount counter;
    viewport.installEventFilter(&counter);
    double sampling = 0;
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const double before = threadSeconds();
        sample();
        sampling += threadSeconds() - before;
    });
    if (sample)
        sampler.start(std::chrono::duration_cast<std::chrono::milliseconds>(kFrame));
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(kWindow), &loop, &QEventLoop::quit);
    Window window;
    const double guiBefore = threadSeconds();
    const double allBefore = cpuSeconds(RUSAGE_SELF);
    const auto wallBefore = Clock::now();
    loop.exec();
    window.wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    window.gui = threadSeconds() - guiBefore - sampling;
    window.process = cpuSeconds(RUSAGE_SELF) - allBefore - sampling;
    window.repaints = counter.paints;
    viewport.removeEventFilter(&counter);
    return window;
}

// The page's link, which also keeps every observer the meters register, so
// that the frame benchmark hands them values itself.
class ObservedLink : public FacadeControllerLink
{
public:
    using FacadeControllerLink::FacadeControllerLink;
    void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                           IParamObserver* observer) override
    {
        FacadeControllerLink::registerParameter(deviceId, address, behavior, observer);
        observers.push_back(observer);
    }
    void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                             IParamObserver* observer) override
    {
        observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
        FacadeControllerLink::unregisterParameter(deviceId, address, behavior, observer);
    }

    std::vector<IParamObserver*> observers;
};

struct MeterPage
{
    explicit MeterPage(Rig& rig) : link(*rig.facade)
    {
        FacadeControllerLink::install(&link);
        view.resize(1024, 768);
        view.show();
        for (int i = 0; i < kMeters; ++i) {
            DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_METER");
            p.set(WIDGET_APPEARANCE_POSITIONX, 0, (i % 32) * 32);
            p.set(WIDGET_APPEARANCE_POSITIONY, 0, (i / 32) * 96);
            p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 30);
            p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 90);
            p.set(WIDGET_APPEARANCE_METER_BARWIDTH, 0, 10);
            p.set(WIDGET_APPEARANCE_COLORSTYLE, 0, std::string("ID_RESSTR_LISTS_COLORSTYLE_TRI"));
            p.set(WIDGET_CONTROL_COLORTHRESHOLD1, 0, std::string("-6.0"));
            p.set(WIDGET_CONTROL_COLORTHRESHOLD2, 0, std::string("-18.0"));
            p.set(WIDGET_LABEL_VISIBLE, 0, false);
            p.set(WIDGET_CONTROL_DEVICEID, 0, int(Rig::deviceId()));
            p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, meterAddress(i));
            // Every meter reads the channel table; the addresses differ.
            p.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("internal,\"InCh.Meter\",0,-1"));
            meters.push_back(std::make_unique<Meter>(p, true));
            scene.addItem(meters.back().get());
            newest.push_back(std::make_unique<NewestValue>(i));
            rig.facade->registerParameter(Rig::deviceId(), meterAddress(i), "Meter", newest.back().get());
        }
        facade = rig.facade.get();
        facade->setMode(3);
        facade->controller().startCommunication();
    }
    ~MeterPage()
    {
        for (int i = 0; i < kMeters; ++i)
            facade->unregisterParameter(Rig::deviceId(), meterAddress(i), "Meter", newest[std::size_t(i)].get());
        meters.clear();
        FacadeControllerLink::install(nullptr);
    }
    std::int64_t changes() const
    {
        std::int64_t total = 0;
        for (const auto& value : newest)
            total += value->changes.load();
        return total;
    }

    ObservedLink link;
    Page scene {QRectF(0, 0, 1024, 768)};
    PageView view {&scene};
    std::vector<std::unique_ptr<Meter>> meters;
    std::vector<std::unique_ptr<NewestValue>> newest;
    ControllerFacade* facade = nullptr;
};

// One window of the streaming page: its figures go to `figures`; answers the
// rounds of all meters per second that reached the controller (0 when the
// stream did not start).
double streamingRound(RoundFigures& figures, Window& window)
{
    Rig rig(true);
    MeterPage page(rig);
    // Until every meter has its stream, then a moment for the page to settle.
    const bool streaming = runUntil(
        [&] {
            return std::all_of(page.newest.begin(), page.newest.end(),
                               [](const auto& value) { return value->changes.load() > 1; });
        },
        20s);
    if (!streaming)
        return 0;
    runUntil([] { return false; }, 500ms);
    std::int64_t samples = 0;
    std::int64_t lagging = 0;
    std::int64_t worstNs = 0;
    const std::int64_t changesBefore = page.changes();
    const double load = loadAverage();
    window = runWindow(*page.view.viewport(), [&] {
        const std::int64_t now = Clock::now().time_since_epoch().count();
        for (int i = 0; i < kMeters; ++i) {
            const NewestValue& newest = *page.newest[std::size_t(i)];
            const Meter& meter = *page.meters[std::size_t(i)];
            ++samples;
            if (meter.levelOffsetOfValue(newest.value.load()) == meter.level())
                continue;
            const std::int64_t age = now - newest.at.load();
            worstNs = std::max(worstNs, age);
            if (age > std::chrono::duration_cast<std::chrono::nanoseconds>(kFrame).count())
                ++lagging;
        }
    });
    // Changed values that reached the controller's observers.
    const double changesPerSecond = double(page.changes() - changesBefore) / window.wall;
    figures.add("gui_core_share", window.gui / window.wall);
    figures.add("gui_ms_per_repaint", window.gui * 1e3 / double(std::max<std::int64_t>(window.repaints, 1)));
    figures.add("repaints_per_s", double(window.repaints) / window.wall);
    figures.add("process_core_share", window.process / window.wall);
    figures.add("changes_per_s", changesPerSecond);
    figures.add("lagging_samples", double(lagging) / double(std::max<std::int64_t>(samples, 1)));
    figures.add("worst_lag_ms", double(worstNs) / 1e6);
    figures.add("loadavg", load);
    return changesPerSecond / kMeters;
}

// The floors' bars: each meter's place on the page, its bar 10 pixels wide
// in the middle, unlit above its level (0 .. 127) and lit below it.
class Bars
{
public:
    Bars() : m_levels(kMeters, 0) {}
    void set(int index, int level) { m_levels[std::size_t(index)] = level; }
    void paint(QPainter& painter) const
    {
        for (int i = 0; i < kMeters; ++i) {
            const QRect bar((i % 32) * 32 + 10, (i / 32) * 96, 10, 90);
            const int lit = 90 * m_levels[std::size_t(i)] / 127;
            painter.fillRect(bar.adjusted(0, 0, 0, -lit), Qt::darkGray);
            painter.fillRect(bar.adjusted(0, 90 - lit, 0, 0), Qt::green);
        }
    }

private:
    std::vector<int> m_levels;
};

// The item floor: one graphics item paints every bar.
class BarsItem : public QGraphicsItem
{
public:
    explicit BarsItem(const Bars& bars) : m_bars(bars) {}
    QRectF boundingRect() const override { return QRectF(0, 0, 1024, 768); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override { m_bars.paint(*painter); }

private:
    const Bars& m_bars;
};

// The widget floor: one plain widget paints every bar.
class BarsWidget : public QWidget
{
public:
    explicit BarsWidget(const Bars& bars) : m_bars(bars) { resize(1024, 768); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_bars.paint(painter);
    }

private:
    const Bars& m_bars;
};

// A floor on show: the bars, the widget that repaints them (a plain view
// over the one item, or the plain widget) and its update for a frame.
struct Floor
{
    explicit Floor(bool widget)
    {
        if (widget) {
            plainWidget = std::make_unique<BarsWidget>(bars);
            plainWidget->show();
            painted = plainWidget.get();
            update = [this] { plainWidget->update(); };
        } else {
            scene = std::make_unique<QGraphicsScene>(0, 0, 1024, 768);
            item = new BarsItem(bars);
            scene->addItem(item);
            view = std::make_unique<QGraphicsView>(scene.get());
            view->resize(1024, 768);
            view->show();
            painted = view->viewport();
            update = [this] { item->update(); };
        }
    }

    Bars bars;
    std::unique_ptr<QGraphicsScene> scene;
    BarsItem* item = nullptr;
    std::unique_ptr<QGraphicsView> view;
    std::unique_ptr<BarsWidget> plainWidget;
    QWidget* painted = nullptr;
    std::function<void()> update;
};

// One round of a floor: a new value for every bar `roundsPerSecond` times a
// second, handed over at the display frame's pace. Its figures are named
// after `name`.
Window floorRound(RoundFigures& figures, const std::string& name, bool widget, double roundsPerSecond)
{
    Floor floor(widget);
    std::vector<int> latest(kMeters, 0);
    unsigned round = 0;
    Clock::time_point lastFrame;
    QTimer frame;
    frame.setSingleShot(true);
    frame.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frame, &QTimer::timeout, [&] {
        lastFrame = Clock::now();
        for (int i = 0; i < kMeters; ++i)
            floor.bars.set(i, latest[std::size_t(i)]);
        floor.update();
    });
    QTimer values;
    values.setTimerType(Qt::PreciseTimer);
    QObject::connect(&values, &QTimer::timeout, [&] {
        ++round;
        for (int i = 0; i < kMeters; ++i)
            latest[std::size_t(i)] = int((round * 5 + unsigned(i) * 17) % 128);
        // As the display frame paces: at once after a quiet spell, else one
        // interval and a millisecond after the last hand-over.
        if (frame.isActive())
            return;
        const auto since = Clock::now() - lastFrame;
        const auto interval = DisplayFrame::frameInterval;
        frame.start(since >= interval ? 0ms
                                      : std::chrono::duration_cast<std::chrono::milliseconds>(interval - since) + 1ms);
    });
    values.start(std::max(1, int(1000.0 / std::max(1.0, roundsPerSecond))));
    runUntil([] { return false; }, 500ms);
    const double load = loadAverage();
    const Window window = runWindow(*floor.painted);
    figures.add(name + "_gui_core_share", window.gui / window.wall);
    figures.add(name + "_gui_ms_per_repaint", window.gui * 1e3 / double(std::max<std::int64_t>(window.repaints, 1)));
    figures.add(name + "_repaints_per_s", double(window.repaints) / window.wall);
    figures.add(name + "_values_per_s", double(kMeters) * 1000.0 / values.interval());
    figures.add(name + "_loadavg", load);
    return window;
}

double share(const Window& window)
{
    return window.gui / window.wall;
}

double perRepaint(const Window& window)
{
    return window.gui / double(std::max<std::int64_t>(window.repaints, 1));
}

// Round by round: the page streaming, then both floors at the rate the page
// got.
void BM_MeterPageStreaming(benchmark::State& state)
{
    RoundFigures figures;
    for (auto _ : state) {
        Window page;
        const double roundsPerSecond = streamingRound(figures, page);
        if (roundsPerSecond <= 0) {
            state.SkipWithError("the meters did not all stream within 20 s");
            return;
        }
        for (const bool widget : {false, true}) {
            const std::string name = widget ? "widget" : "item";
            const Window floor = floorRound(figures, name, widget, roundsPerSecond);
            figures.add("ratio_gui_share_" + name, share(page) / std::max(1e-9, share(floor)));
            figures.add("ratio_per_repaint_" + name, perRepaint(page) / std::max(1e-12, perRepaint(floor)));
        }
    }
    figures.report(state);
}

void BM_MeterPageIdle(benchmark::State& state)
{
    Rig rig(false);
    MeterPage page(rig);
    runUntil([] { return false; }, 3000ms);
    RoundFigures figures;
    for (auto _ : state) {
        const double load = loadAverage();
        // Idle: the GUI thread sleeps in its event loop as the program does.
        const Window window = runWindow(*page.view.viewport());
        figures.add("gui_core_share", window.gui / window.wall);
        figures.add("process_core_share", window.process / window.wall);
        figures.add("loadavg", load);
    }
    figures.report(state);
}

// ---- The GUI thread's work per frame ----

// Frames only when the benchmark hands them over.
class HandClock : public IFrameClock
{
public:
    void requestFrame() override {}
};

// Frame after frame: `change` gives every bar a new value (frame number),
// `handOver` passes them on, then the view repaints; the GUI thread's CPU
// time from the hand-over to the end of the repaint, frame after frame as
// fast as the page takes them. The first frame draws every static layer and
// is left out. Reports the median frame, the fastest and the 90th
// percentile: other work on the machine only ever makes a frame slower.
void frames(benchmark::State& state, QWidget& viewport, const std::function<void(int)>& change,
            const std::function<void()>& handOver)
{
    PaintCount counter;
    viewport.installEventFilter(&counter);
    QApplication::processEvents();
    int frame = 0;
    const auto next = [&] {
        change(frame++);
        const std::int64_t paintsBefore = counter.paints;
        const double start = threadSeconds();
        const auto deadline = Clock::now() + 10s;
        handOver();
        // The scene's update of the changed items, then the view's repaint.
        while (counter.paints == paintsBefore && Clock::now() < deadline)
            QCoreApplication::sendPostedEvents();
        return counter.paints == paintsBefore ? -1.0 : threadSeconds() - start;
    };
    next();
    std::vector<double> times;
    for (auto _ : state) {
        const double seconds = next();
        if (seconds < 0) {
            state.SkipWithError("a frame did not repaint");
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
    }
    viewport.removeEventFilter(&counter);
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["frame_cpu_ms_p50"] = times[times.size() / 2];
    state.counters["frame_cpu_ms_min"] = times.front();
    state.counters["frame_cpu_ms_p90"] = times[std::size_t(0.9 * double(times.size() - 1))];
}

// The level of bar `index` in `frame`, 0 .. 127: every bar moves every frame.
int frameLevel(int frame, int index)
{
    return int((unsigned(frame) * 37 + unsigned(index) * 17) % 128);
}

// 256 meters: each gets a new device value through its parameter binding,
// handed over by the display frame.
void BM_FrameOfMeters(benchmark::State& state)
{
    Rig rig(false);
    HandClock clock;
    DisplayFrame::instance().setClock(&clock);
    {
        MeterPage page(rig);
        const std::vector<int>& values = page.meters.front()->deviceValues();
        if (values.size() < 2 || page.link.observers.size() != std::size_t(kMeters)) {
            state.SkipWithError("the meters have no value table or no bindings");
        } else {
            frames(
                state, *page.view.viewport(),
                [&](int frame) {
                    for (int i = 0; i < kMeters; ++i) {
                        const std::size_t at = std::size_t(frameLevel(frame, i)) * (values.size() - 1) / 127;
                        page.link.observers[std::size_t(i)]->notifyRawValue(0, values[at], std::string());
                    }
                },
                [] { DisplayFrame::instance().deliver(); });
            // Static layers are drawn once; a value never draws them anew.
            double draws = 0;
            for (const auto& meter : page.meters)
                draws += meter->layerBuilds();
            state.counters["layer_draws_per_meter"] = draws / kMeters;
        }
    }
    DisplayFrame::instance().setClock(nullptr);
}

// The floors: every bar takes its new level, and the one item or the plain
// widget is updated.
void frameOfFloor(benchmark::State& state, bool widget)
{
    Floor floor(widget);
    std::vector<int> latest(kMeters, 0);
    frames(
        state, *floor.painted,
        [&](int frame) {
            for (int i = 0; i < kMeters; ++i)
                latest[std::size_t(i)] = frameLevel(frame, i);
        },
        [&] {
            for (int i = 0; i < kMeters; ++i)
                floor.bars.set(i, latest[std::size_t(i)]);
            floor.update();
        });
}

void BM_FrameOfOneItem(benchmark::State& state)
{
    frameOfFloor(state, false);
}

void BM_FrameOfPlainWidget(benchmark::State& state)
{
    frameOfFloor(state, true);
}

} // namespace

BENCHMARK(BM_FrameOfOneItem)->Iterations(300)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameOfPlainWidget)->Iterations(300)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameOfMeters)->Iterations(300)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MeterPageStreaming)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeterPageIdle)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
