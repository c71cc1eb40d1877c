// Latency from a device notification to the repaint of the widgets bound to
// it: 250 faders and 250 on/off buttons on one page, bound to the demo
// mixer's 16 input channels (level and on), a simulated mixer sending 5,000
// notifications per second. Baseline: the same notifications timed at a bare
// parameter observer registered with the same controller (what the
// controller alone costs). Also reports the process's CPU share during the
// traffic (the simulated device runs in the same process).

#include "Controller/ControllerFacade.h"
#include "Controller/IParamObserver.h"
#include "Controller/QZCController.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "Model/ProjectRoot.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Slider.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kChannels = 16;
constexpr int kWidgetsPerKind = 250;
constexpr int kNotificationsPerSecond = 5000;
constexpr int kSamples = 5000;
const char* const kModel = "DZM-16";
const char* const kAddress = "127.93.0.9";
// Contact values of the fader table the notifications cycle through.
const std::array<int, 4> kLevels = {-1000, 0, 500, -2000};

std::string levelAddress(int channel)
{
    return "DZM:InCh/Fader/Level " + std::to_string(channel) + " 0";
}
std::string onAddress(int channel)
{
    return "DZM:InCh/Fader/On " + std::to_string(channel) + " 0";
}
std::string key(const char* identifier, int channel)
{
    return "internal,\"" + std::string(identifier) + "\"," + std::to_string(channel) + ",-1";
}

// The last notification sent to each channel: its value and when.
struct Sent
{
    std::array<std::atomic<std::int64_t>, kChannels * 2> at {};
    std::array<std::atomic<int>, kChannels * 2> value {};
    static std::int64_t now() { return Clock::now().time_since_epoch().count(); }
};

struct Samples
{
    std::mutex lock;
    std::vector<std::int64_t> latencies;
    void add(std::int64_t ns)
    {
        std::lock_guard<std::mutex> guard(lock);
        latencies.push_back(ns);
    }
};

Sent* g_sent = nullptr;
Samples* g_samples = nullptr;

// A widget that records, when it paints a value, how long ago the device
// sent it (once per value shown).
template <class Widget>
class Timed : public Widget
{
public:
    Timed(const DictionaryType& properties, int slot, std::function<int(const Widget&)> shown)
        : Widget(properties, true), m_slot(slot), m_shown(std::move(shown))
    {
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        Widget::paint(painter, option, widget);
        if (!g_sent)
            return;
        const std::int64_t at = g_sent->at[std::size_t(m_slot)].load();
        if (at != 0 && at != m_recorded && m_shown(*this) == g_sent->value[std::size_t(m_slot)].load()) {
            m_recorded = at;
            g_samples->add(Sent::now() - at);
        }
    }

private:
    const int m_slot;
    std::function<int(const Widget&)> m_shown;
    std::int64_t m_recorded = 0;
};

DictionaryType bound(const char* type, std::uint32_t device, const std::string& address, const std::string& id,
                     int x, int y)
{
    DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(type);
    p.set(WIDGET_APPEARANCE_POSITIONX, 0, x);
    p.set(WIDGET_APPEARANCE_POSITIONY, 0, y);
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 36);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 36);
    p.set(WIDGET_CONTROL_DEVICEID, 0, int(device));
    p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, address);
    p.set(WIDGET_CONTROL_PARAMETERID, 0, id);
    p.set(WIDGET_LABEL_VISIBLE, 0, false);
    return p;
}

std::int64_t percentile(std::vector<std::int64_t> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A bare observer: the time the controller hands a value over.
class StampingObserver : public IParamObserver
{
public:
    explicit StampingObserver(int slot) : m_slot(slot) {}
    void notifyListData(const std::vector<TRLN_Communications::ZKListData>&) override {}
    void notifyListInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&,
                        const std::vector<TRLN_Communications::ListInfoItem>&) override
    {
    }
    void notifyTransport(std::int32_t, const TransportFlags&) override {}
    void notifyPlayInfo(std::int32_t, bool, bool, std::int32_t, const PlayInfoTexts&) override {}
    void notifyRawValue(int, std::int32_t value, const std::string&) override
    {
        if (g_sent && value == g_sent->value[std::size_t(m_slot)].load())
            g_samples->add(Sent::now() - g_sent->at[std::size_t(m_slot)].load());
    }
    void notifyOnline(std::uint32_t) override {}
    void notifyOffline(std::uint32_t) override {}
    void notifyEmergency(std::uint32_t) override {}
    void notifyEmergencyCleared(std::uint32_t) override {}
    void notifyViewStepValue(int) override {}
    bool isViewStepMode() const override { return false; }
    std::string modelName() const override { return kModel; }
    std::string parameterId() const override { return key("InCh.Level", m_slot); }
    std::string address() const override { return levelAddress(m_slot); }

private:
    const int m_slot;
};

struct Rig
{
    Rig()
    {
        devsim::SimulatorOptions options;
        options.address = kAddress;
        options.productName = kModel;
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
    std::uint32_t deviceId() const { return 0x7F5D0009u; }
    void start()
    {
        facade->setMode(3);
        facade->controller().startCommunication();
    }
    bool connected() { return facade->controller().isDeviceConnected(deviceId()); }

    // Sends kSamples notifications at kNotificationsPerSecond, alternating
    // level and on channels; values cycle so every one changes the widgets.
    void send(Sent& sent)
    {
        const auto period = std::chrono::nanoseconds(1'000'000'000 / kNotificationsPerSecond);
        auto next = Clock::now();
        for (int i = 0; i < kSamples; ++i) {
            std::this_thread::sleep_until(next);
            next += period;
            const int channel = (i / 2) % kChannels;
            const bool level = i % 2 == 0;
            const int slot = level ? channel : kChannels + channel;
            const int value = level ? kLevels[std::size_t((i / (2 * kChannels)) % 4)] : (i / (2 * kChannels)) % 2;
            sent.value[std::size_t(slot)] = value;
            sent.at[std::size_t(slot)] = Sent::now();
            device->notify("NOTIFY set " + (level ? levelAddress(channel) : onAddress(channel)) + " " +
                           std::to_string(value));
        }
    }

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

bool pump(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!done() && Clock::now() < end) {
        QApplication::processEvents();
        std::this_thread::sleep_for(200us);
    }
    return done();
}

void run(benchmark::State& state, Rig& rig)
{
    Sent sent;
    Samples samples;
    g_sent = &sent;
    g_samples = &samples;
    if (!pump([&] { return rig.connected(); }, 20s)) {
        state.SkipWithError("the simulated device did not connect");
        return;
    }
    for (auto _ : state) {
        samples.latencies.clear();
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = Clock::now();
        std::atomic<bool> done {false};
        std::thread sender([&] {
            rig.send(sent);
            done = true;
        });
        pump([&] { return done.load(); }, 60s);
        sender.join();
        pump([] { return false; }, 200ms);
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        state.counters["cpu_share"] = (cpuSeconds() - cpuBefore) / wall;
        state.counters["samples"] = double(samples.latencies.size());
        state.counters["p50_ms"] = double(percentile(samples.latencies, 0.50)) / 1e6;
        state.counters["p99_ms"] = double(percentile(samples.latencies, 0.99)) / 1e6;
    }
    g_sent = nullptr;
    g_samples = nullptr;
}

void BM_NotificationToObserver(benchmark::State& state)
{
    Rig rig;
    std::vector<std::unique_ptr<StampingObserver>> observers;
    for (int channel = 0; channel < kChannels; ++channel) {
        observers.push_back(std::make_unique<StampingObserver>(channel));
        rig.facade->registerParameter(rig.deviceId(), levelAddress(channel), "Level", observers.back().get());
    }
    rig.start();
    run(state, rig);
    for (int channel = 0; channel < kChannels; ++channel)
        rig.facade->unregisterParameter(rig.deviceId(), levelAddress(channel), "Level",
                                        observers[std::size_t(channel)].get());
}

void BM_NotificationToWidgetRepaint(benchmark::State& state)
{
    Rig rig;
    FacadeControllerLink link(*rig.facade);
    ControllerLink::install(&link);
    {
        QGraphicsScene scene(0, 0, 1024, 768);
        QGraphicsView view(&scene);
        view.resize(1024, 768);
        view.show();
        std::vector<std::unique_ptr<QGraphicsItem>> widgets;
        for (int i = 0; i < 2 * kWidgetsPerKind; ++i) {
            const int channel = i % kChannels;
            const int x = (i % 25) * 40;
            const int y = (i / 25) * 38;
            if (i % 2 == 0) {
                DictionaryType p = bound("ID_RESSTR_WIDGETTYPE_SLIDER", rig.deviceId(), levelAddress(channel),
                                         key("InCh.Level", channel), x, y);
                p.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, std::string("-inf"));
                p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, std::string("10.0"));
                widgets.push_back(std::make_unique<Timed<Slider>>(p, channel, [](const Slider& s) {
                    return s.rangeValues().empty() ? INT32_MIN : s.rangeValues()[std::size_t(s.currentIndex())];
                }));
            } else {
                DictionaryType p = bound("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", rig.deviceId(), onAddress(channel),
                                         key("InCh.On", channel), x, y);
                p.set(WIDGET_CONTROL_ONVALUE, 0, std::string("On"));
                p.set(WIDGET_CONTROL_OFFVALUE, 0, std::string("Off"));
                widgets.push_back(std::make_unique<Timed<Button>>(p, kChannels + channel, [](const Button& b) {
                    return b.touchState() == "OnReleased" ? 1 : 0;
                }));
            }
            scene.addItem(widgets.back().get());
        }
        rig.start();
        run(state, rig);
        widgets.clear();
    }
    ControllerLink::install(nullptr);
}

} // namespace

BENCHMARK(BM_NotificationToObserver)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NotificationToWidgetRepaint)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
