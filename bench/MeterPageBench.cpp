// 256 level meters on one page, bound through the real controller to a
// simulated mixer that streams all 256 meter values every `kRoundMs`
// milliseconds (one meter line of 256 levels), as fast as the simulator and
// the controller deliver them. Reports the share of one
// core the page takes (the GUI thread, and the whole process, which also
// runs the simulator and the controller), and how far each meter lags
// behind the newest value the controller received for it, sampled every
// display frame. Baseline in the same run: a bare QGraphicsScene of 256
// rectangles in a view, resized on a timer at the rate the meters got. Also the idle
// page: 256 meters with no traffic. Each figure carries the load average.

#include "Controller/ControllerFacade.h"
#include "Controller/IParamObserver.h"
#include "Controller/QZCController.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "Model/ProjectRoot.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Meter.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kMeters = 256;
constexpr int kRoundMs = 10;
constexpr auto kWindow = 3s;
constexpr auto kFrame = std::chrono::microseconds(16667);
const char* const kModel = "DZM-16";
const char* const kAddress = "127.93.0.30";

// Rounds of all meters per second that reached the controller in the
// streaming run; the baseline resizes its rectangles at this rate.
double g_roundsPerSecond = 1000.0 / kRoundMs;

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

void pumpFor(std::chrono::milliseconds duration, const std::function<void()>& eachFrame = {})
{
    const auto end = Clock::now() + duration;
    auto nextFrame = Clock::now() + kFrame;
    while (Clock::now() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        if (eachFrame && Clock::now() >= nextFrame) {
            nextFrame += kFrame;
            eachFrame();
        }
        std::this_thread::sleep_for(200us);
    }
}

struct Page
{
    explicit Page(Rig& rig) : link(*rig.facade)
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
    ~Page()
    {
        for (int i = 0; i < kMeters; ++i)
            facade->unregisterParameter(Rig::deviceId(), meterAddress(i), "Meter", newest[std::size_t(i)].get());
        meters.clear();
        FacadeControllerLink::install(nullptr);
    }

    FacadeControllerLink link;
    QGraphicsScene scene {0, 0, 1024, 768};
    QGraphicsView view {&scene};
    std::vector<std::unique_ptr<Meter>> meters;
    std::vector<std::unique_ptr<NewestValue>> newest;
    ControllerFacade* facade = nullptr;
};

void BM_MeterPageStreaming(benchmark::State& state)
{
    Rig rig(true);
    Page page(rig);
    // Until every meter has its stream.
    pumpFor(3000ms);
    for (auto _ : state) {
        std::int64_t samples = 0;
        std::int64_t lagging = 0;
        std::int64_t worstNs = 0;
        const auto changes = [&] {
            std::int64_t total = 0;
            for (const auto& newest : page.newest)
                total += newest->changes.load();
            return total;
        };
        const std::int64_t changesBefore = changes();
        const double load = loadAverage();
        const double guiBefore = cpuSeconds(RUSAGE_THREAD);
        const double allBefore = cpuSeconds(RUSAGE_SELF);
        const auto wallBefore = Clock::now();
        pumpFor(std::chrono::duration_cast<std::chrono::milliseconds>(kWindow), [&] {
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
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        state.counters["gui_core_share"] = (cpuSeconds(RUSAGE_THREAD) - guiBefore) / wall;
        state.counters["process_core_share"] = (cpuSeconds(RUSAGE_SELF) - allBefore) / wall;
        state.counters["values_per_s"] = double(kMeters) * 1000.0 / kRoundMs;
        // Changed values that reached the controller's observers.
        const double changesPerSecond = double(changes() - changesBefore) / wall;
        state.counters["changes_per_s"] = changesPerSecond;
        g_roundsPerSecond = std::max(1.0, changesPerSecond / kMeters);
        state.counters["lagging_samples"] = double(lagging) / double(std::max<std::int64_t>(samples, 1));
        state.counters["worst_lag_ms"] = double(worstNs) / 1e6;
        state.counters["loadavg"] = load;
    }
}

void BM_MeterPageIdle(benchmark::State& state)
{
    Rig rig(false);
    Page page(rig);
    pumpFor(3000ms);
    for (auto _ : state) {
        const double load = loadAverage();
        const double guiBefore = cpuSeconds(RUSAGE_THREAD);
        const double allBefore = cpuSeconds(RUSAGE_SELF);
        const auto wallBefore = Clock::now();
        // Idle: the GUI thread sleeps in its event loop as the program does.
        QEventLoop loop;
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(kWindow), &loop, &QEventLoop::quit);
        loop.exec();
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        state.counters["gui_core_share"] = (cpuSeconds(RUSAGE_THREAD) - guiBefore) / wall;
        state.counters["process_core_share"] = (cpuSeconds(RUSAGE_SELF) - allBefore) / wall;
        state.counters["loadavg"] = load;
    }
}

// The baseline: 256 bare rectangles resized at the meters' rate.
void BM_BareSceneRectangles(benchmark::State& state)
{
    QGraphicsScene scene(0, 0, 1024, 768);
    QGraphicsView view(&scene);
    view.resize(1024, 768);
    view.show();
    std::vector<QGraphicsRectItem*> bars;
    for (int i = 0; i < kMeters; ++i) {
        bars.push_back(scene.addRect(QRectF((i % 32) * 32 + 10, (i / 32) * 96, 10, 90), Qt::NoPen, Qt::green));
    }
    unsigned round = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++round;
        for (int i = 0; i < kMeters; ++i) {
            const int level = int((round * 5 + unsigned(i) * 17) % 128);
            QRectF r = bars[std::size_t(i)]->rect();
            r.setTop(r.bottom() - 90.0 * level / 127.0);
            bars[std::size_t(i)]->setRect(r);
        }
    });
    timer.start(std::max(1, int(1000.0 / g_roundsPerSecond)));
    pumpFor(500ms);
    for (auto _ : state) {
        const double load = loadAverage();
        const double guiBefore = cpuSeconds(RUSAGE_THREAD);
        const auto wallBefore = Clock::now();
        pumpFor(std::chrono::duration_cast<std::chrono::milliseconds>(kWindow));
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        state.counters["gui_core_share"] = (cpuSeconds(RUSAGE_THREAD) - guiBefore) / wall;
        state.counters["values_per_s"] = double(kMeters) * 1000.0 / timer.interval();
        state.counters["loadavg"] = load;
    }
}

} // namespace

// The streaming run first: it measures the rate the baseline then uses.
BENCHMARK(BM_MeterPageStreaming)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSceneRectangles)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeterPageIdle)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
