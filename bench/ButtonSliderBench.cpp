// Latency from a device notification to the screen: 250 faders and 250
// on/off buttons on one page, bound to the 16 input channels (level and on)
// of a simulated mixer that sends 5,000 notifications per second.
//
// Every notification is counted: its latency is the time until every widget
// bound to its parameter has painted that value or a newer one (a
// notification that never shows counts as lost). Fader values are distinct
// (the benchmark's copy of the mixer specification has a 4,096-entry level
// table), so a fader's painted value names the notification it shows; an
// on/off value alternates, so a button is credited with the newest
// notification of the value it paints.
//
// Baselines in the same run: a bare QGraphicsScene of 500 rectangles, each
// painting its parameter's value, fed by bare parameter observers through
// the same per-frame, latest-wins hand-over (DisplayFrame); and the plain
// bare scene, whose observers post every value straight to the rectangles.
// Each figure is the median of the rounds, with the lowest and highest. Also reports the
// process's CPU share during the traffic (the simulated device runs in the
// same process) and the ratio of the two p99 figures.
//
// The frame benchmarks time the GUI thread's share alone, without the
// device: every parameter gets a new value, then one frame hands them over
// and repaints what changed, timed from the hand-over to the end of the
// repaint, frame after frame as fast as the page takes them. The same for
// the bare scene; the ratio of the medians is printed at the end. The
// fastest frame is reported too: the machine's other work only ever makes
// a frame slower.

#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/ControllerFacade.h"
#include "Controller/IParamObserver.h"
#include "Controller/QZCController.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "Model/ProjectRoot.h"
#include "Model/PropertyKeys.h"
#include "View/Page/PageView.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/DisplayFrame.h"
#include "View/Widgets/IDisplayFrameClient.h"
#include "View/Widgets/IFrameClock.h"
#include "View/Widgets/Slider.h"
#include "tests/Support/PaintCount.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QPainter>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "RoundFigures.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kChannels = 16;
constexpr int kSlots = 2 * kChannels; // level parameters, then on parameters
constexpr int kWidgetsPerKind = 250;
constexpr int kNotificationsPerSecond = 5000;
constexpr int kSamples = 5000;
constexpr int kLevelSteps = 4096;
const char* const kModel = "DZM-16";
const char* const kAddress = "127.93.0.9";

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
// The contact value of level step i: -4095 .. 0, all distinct.
int levelContact(int step)
{
    return step - (kLevelSteps - 1);
}
std::string levelText(int step)
{
    return QString::number(levelContact(step) / 100.0, 'f', 2).toStdString();
}

// The demo specification with a level table of kLevelSteps distinct values.
class BenchSpecFolder
{
public:
    BenchSpecFolder()
    {
        const QDir demo(QStringLiteral(KIOSK_DEMO_SPEC_FOLDER));
        for (const QString& name : demo.entryList(QDir::Files))
            QFile::copy(demo.filePath(name), m_folder.filePath(name));
        QFile values(m_folder.filePath(QStringLiteral("DZ.value")));
        values.open(QIODevice::ReadOnly);
        QJsonObject root = QJsonDocument::fromJson(values.readAll()).object();
        values.close();
        QJsonObject device = root.value(QStringLiteral("device")).toObject();
        QJsonArray tables = device.value(QStringLiteral("table")).toArray();
        for (int i = 0; i < tables.size(); ++i) {
            QJsonObject table = tables[i].toObject();
            if (table.value(QStringLiteral("name")).toString() != QStringLiteral("Fader.Level"))
                continue;
            QJsonArray contacts;
            QJsonArray texts;
            for (int step = 0; step < kLevelSteps; ++step) {
                contacts.append(levelContact(step));
                texts.append(QString::fromStdString(levelText(step)));
            }
            table[QStringLiteral("index_size")] = kLevelSteps;
            table[QStringLiteral("viewpos_size")] = kLevelSteps;
            table[QStringLiteral("viewpos_contact")] = contacts;
            table[QStringLiteral("viewpos_physical")] = texts;
            table[QStringLiteral("scale_a")] = QJsonArray {QJsonObject {{"step", 0}, {"text", "min"}},
                                                          QJsonObject {{"step", kLevelSteps - 1}, {"text", "0"}}};
            table.remove(QStringLiteral("scale_b"));
            tables[i] = table;
        }
        device[QStringLiteral("table")] = tables;
        root[QStringLiteral("device")] = device;
        values.open(QIODevice::WriteOnly | QIODevice::Truncate);
        values.write(QJsonDocument(root).toJson());
    }
    std::string path() const { return m_folder.path().toStdString(); }

private:
    QTemporaryDir m_folder;
};

// Every notification sent per parameter, and which of them each painter has
// shown. Sends come from the sender thread, paints from the GUI thread.
class Tracker
{
public:
    struct Send
    {
        int value = 0;
        std::int64_t at = 0;
    };
    // One painter's progress on its parameter.
    struct Painter
    {
        int slot = 0;
        int shownUpTo = -1;
    };

    static std::int64_t now() { return Clock::now().time_since_epoch().count(); }

    void reset(const std::array<int, kSlots>& paintersPerSlot)
    {
        for (int slot = 0; slot < kSlots; ++slot) {
            m_count[std::size_t(slot)] = 0;
            m_sends[std::size_t(slot)].assign(kSamples, Send {});
            m_remaining[std::size_t(slot)].assign(kSamples, paintersPerSlot[std::size_t(slot)]);
            m_doneAt[std::size_t(slot)].assign(kSamples, 0);
        }
    }

    // Sender thread: records the send, then the device sends it.
    void sent(int slot, int value)
    {
        const int index = m_count[std::size_t(slot)].load(std::memory_order_relaxed);
        m_sends[std::size_t(slot)][std::size_t(index)] = Send {value, now()};
        m_count[std::size_t(slot)].store(index + 1, std::memory_order_release);
    }

    // GUI thread: the painter shows `value`; it is credited with the newest
    // notification of that value not older than what it showed before.
    void painted(Painter& painter, int value)
    {
        const std::size_t slot = std::size_t(painter.slot);
        const int newest = m_count[slot].load(std::memory_order_acquire) - 1;
        int shown = -1;
        for (int index = newest; index > painter.shownUpTo; --index) {
            if (m_sends[slot][std::size_t(index)].value == value) {
                shown = index;
                break;
            }
        }
        if (shown < 0)
            return;
        const std::int64_t at = now();
        for (int index = painter.shownUpTo + 1; index <= shown; ++index) {
            if (--m_remaining[slot][std::size_t(index)] == 0)
                m_doneAt[slot][std::size_t(index)] = at;
        }
        painter.shownUpTo = shown;
    }

    // Latencies of every notification sent to the slots [first, last); the
    // lost ones are counted apart.
    std::vector<std::int64_t> latencies(int& lost, std::size_t first = 0, std::size_t last = kSlots) const
    {
        std::vector<std::int64_t> all;
        lost = 0;
        for (std::size_t slot = first; slot < last; ++slot) {
            for (int index = 0; index < m_count[slot].load(); ++index) {
                if (m_doneAt[slot][std::size_t(index)] == 0)
                    ++lost;
                else
                    all.push_back(m_doneAt[slot][std::size_t(index)] - m_sends[slot][std::size_t(index)].at);
            }
        }
        return all;
    }

private:
    std::array<std::atomic<int>, kSlots> m_count {};
    std::array<std::vector<Send>, kSlots> m_sends;
    std::array<std::vector<int>, kSlots> m_remaining;
    std::array<std::vector<std::int64_t>, kSlots> m_doneAt;
};

Tracker* g_tracker = nullptr;

// A widget that tells the tracker, when it paints, the value it shows.
template <class Widget>
class Timed : public Widget
{
public:
    Timed(const DictionaryType& properties, int slot, std::function<int(const Widget&)> shown)
        : Widget(properties, true), m_shown(std::move(shown))
    {
        m_painter.slot = slot;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        Widget::paint(painter, option, widget);
        if (g_tracker)
            g_tracker->painted(m_painter, m_shown(*this));
    }
    void restart() { m_painter.shownUpTo = -1; }

private:
    Tracker::Painter m_painter;
    std::function<int(const Widget&)> m_shown;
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

// The baseline's rectangle: paints its parameter's value as a shade.
class BareItem : public QGraphicsRectItem
{
public:
    BareItem(const QRectF& rect, int slot) : QGraphicsRectItem(rect) { m_painter.slot = slot; }
    void show(int value)
    {
        m_value = value;
        update();
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->fillRect(rect(), QColor::fromHsv((m_value & 0xFFFF) % 360, 200, 200));
        if (g_tracker)
            g_tracker->painted(m_painter, m_value);
    }
    void restart() { m_painter.shownUpTo = -1; }

private:
    Tracker::Painter m_painter;
    int m_value = INT32_MIN;
};

// The baseline's observer: the latest value, handed to its rectangles once
// per frame through the same display frame the widgets use.
class BareParameter : public IParamObserver, public IDisplayFrameClient
{
public:
    BareParameter(int slot, std::string address) : m_slot(slot), m_address(std::move(address)) {}
    ~BareParameter() override { DisplayFrame::instance().cancel(this); }
    void notifyListData(const std::vector<TRLN_Communications::ZKListData>&) override {}
    void notifyListInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&,
                        const std::vector<TRLN_Communications::ListInfoItem>&) override
    {
    }
    void notifyTransport(std::int32_t, const TransportFlags&) override {}
    void notifyPlayInfo(std::int32_t, bool, bool, std::int32_t, const PlayInfoTexts&) override {}
    void notifyRawValue(int, std::int32_t value, const std::string&) override
    {
        bool schedule = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_latest = value;
            schedule = !m_scheduled;
            m_scheduled = true;
        }
        if (schedule)
            DisplayFrame::instance().schedule(this);
    }
    void takeFrame() override
    {
        int value = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            value = m_latest;
            m_scheduled = false;
        }
        for (BareItem* item : items)
            item->show(value);
    }
    void notifyOnline(std::uint32_t) override {}
    void notifyOffline(std::uint32_t) override {}
    void notifyEmergency(std::uint32_t) override {}
    void notifyEmergencyCleared(std::uint32_t) override {}
    void notifyViewStepValue(int) override {}
    bool isViewStepMode() const override { return false; }
    std::string modelName() const override { return kModel; }
    std::string parameterId() const override
    {
        return m_slot < kChannels ? key("InCh.Level", m_slot) : key("InCh.On", m_slot - kChannels);
    }
    std::string address() const override { return m_address; }

    std::vector<BareItem*> items;

private:
    const int m_slot;
    const std::string m_address;
    std::mutex m_lock;
    int m_latest = 0;
    bool m_scheduled = false;
};

// The plain baseline's observer: every notification is posted straight to
// the GUI thread, where its rectangles show it; no frame, no latest-wins.
class PlainParameter : public BareParameter
{
public:
    using BareParameter::BareParameter;
    void notifyRawValue(int, std::int32_t value, const std::string&) override
    {
        QMetaObject::invokeMethod(
            qApp,
            [this, value] {
                for (BareItem* item : items)
                    item->show(value);
            },
            Qt::QueuedConnection);
    }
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
        spec = std::make_shared<Spec>(folder.path());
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
    // level and on channels: each level notification a level not sent to
    // its channel before, each on notification the opposite of the last.
    void send(Tracker& tracker, int round)
    {
        const auto period = std::chrono::nanoseconds(1'000'000'000 / kNotificationsPerSecond);
        auto next = Clock::now();
        for (int i = 0; i < kSamples; ++i) {
            std::this_thread::sleep_until(next);
            next += period;
            const int channel = (i / 2) % kChannels;
            const bool level = i % 2 == 0;
            const int nth = i / (2 * kChannels);
            const int slot = level ? channel : kChannels + channel;
            const int value = level ? levelContact(1 + (nth + round * kSamples) % (kLevelSteps - 1))
                                    : (nth + round + 1) % 2;
            tracker.sent(slot, value);
            device->notify("NOTIFY set " + (level ? levelAddress(channel) : onAddress(channel)) + " " +
                           std::to_string(value));
        }
    }

    struct Spec
    {
        explicit Spec(const std::string& path) : manager(path), extract(manager)
        {
            manager.loadAll();
            extract.registerKeyFormats();
        }
        Device::CSpecManager manager;
        Device::CExtract extract;
    };

    BenchSpecFolder folder;
    std::unique_ptr<devsim::DeviceSimulator> device;
    std::shared_ptr<Spec> spec;
    TRLN_Communications::DataManager registry;
    std::unique_ptr<ControllerFacade> facade;
};

bool pump(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!done() && Clock::now() < end) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(200us);
    }
    return done();
}

// The p99 of each benchmark, for the ratio printed at the end.
double g_widgetP99 = 0;
double g_bareP99 = 0;
double g_plainP99 = 0;

double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0;
    file >> one;
    return one;
}

void run(benchmark::State& state, Rig& rig, const std::array<int, kSlots>& paintersPerSlot,
         const std::function<void()>& restart, double& p99Out)
{
    Tracker tracker;
    g_tracker = &tracker;
    if (!pump([&] { return rig.connected(); }, 20s)) {
        state.SkipWithError("the simulated device did not connect");
        return;
    }
    pump([] { return false; }, 500ms);
    int round = 0;
    RoundFigures figures;
    for (auto _ : state) {
        tracker.reset(paintersPerSlot);
        restart();
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = Clock::now();
        std::atomic<bool> done {false};
        std::thread sender([&] {
            rig.send(tracker, round);
            done = true;
        });
        pump([&] { return done.load(); }, 60s);
        sender.join();
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        const double cpu = cpuSeconds() - cpuBefore;
        pump([] { return false; }, 300ms);
        int lost = 0;
        const std::vector<std::int64_t> latencies = tracker.latencies(lost);
        figures.add("cpu_share", cpu / wall);
        figures.add("shown", double(latencies.size()));
        figures.add("lost", double(lost));
        figures.add("p50_ms", double(percentile(latencies, 0.50)) / 1e6);
        // A lost notification counts as the slowest.
        std::vector<std::int64_t> withLost = latencies;
        withLost.insert(withLost.end(), std::size_t(lost), INT64_MAX / 2);
        figures.add("p99_ms", double(percentile(withLost, 0.99)) / 1e6);
        figures.add("max_ms", double(percentile(latencies, 1.0)) / 1e6);
        // The level parameters (a new value each time) and the on parameters
        // (alternating) apart.
        int lostOfKind = 0;
        figures.add("level_p99_ms", double(percentile(tracker.latencies(lostOfKind, 0, kChannels), 0.99)) / 1e6);
        figures.add("on_p99_ms", double(percentile(tracker.latencies(lostOfKind, kChannels, kSlots), 0.99)) / 1e6);
        figures.add("loadavg", loadAverage());
        ++round;
    }
    figures.report(state);
    p99Out = figures.median("p99_ms");
    g_tracker = nullptr;
}

// The page as the kiosk shows it: 250 faders and 250 on/off buttons on a
// page view, bound through the link installed when it is made.
struct WidgetPage
{
    explicit WidgetPage(const Rig& rig) : view(&scene)
    {
        view.resize(1024, 768);
        view.show();
        for (int i = 0; i < 2 * kWidgetsPerKind; ++i) {
            const int channel = (i / 2) % kChannels;
            const int x = (i % 25) * 40;
            const int y = (i / 25) * 38;
            if (i % 2 == 0) {
                DictionaryType p = bound("ID_RESSTR_WIDGETTYPE_SLIDER", rig.deviceId(), levelAddress(channel),
                                         key("InCh.Level", channel), x, y);
                p.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, levelText(0));
                p.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, levelText(kLevelSteps - 1));
                faders.push_back(std::make_unique<Timed<Slider>>(p, channel, [](const Slider& s) {
                    return s.rangeValues().empty() ? INT32_MIN : s.rangeValues()[std::size_t(s.currentIndex())];
                }));
                scene.addItem(faders.back().get());
                ++paintersPerSlot[std::size_t(channel)];
            } else {
                DictionaryType p = bound("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", rig.deviceId(), onAddress(channel),
                                         key("InCh.On", channel), x, y);
                p.set(WIDGET_CONTROL_ONVALUE, 0, std::string("On"));
                p.set(WIDGET_CONTROL_OFFVALUE, 0, std::string("Off"));
                buttons.push_back(std::make_unique<Timed<Button>>(p, kChannels + channel, [](const Button& b) {
                    return b.touchState() == "OnReleased" ? 1 : 0;
                }));
                scene.addItem(buttons.back().get());
                ++paintersPerSlot[std::size_t(kChannels + channel)];
            }
        }
    }
    void restart()
    {
        for (auto& f : faders)
            f->restart();
        for (auto& b : buttons)
            b->restart();
    }

    QGraphicsScene scene {0, 0, 1024, 768};
    PageView view;
    std::vector<std::unique_ptr<Timed<Slider>>> faders;
    std::vector<std::unique_ptr<Timed<Button>>> buttons;
    std::array<int, kSlots> paintersPerSlot {};
};

// The baseline's page: 500 bare rectangles on a plain view, each shown by
// its parameter's bare observer, handed over per frame or (plain) posted
// value by value.
struct BarePage
{
    explicit BarePage(bool plain = false) : view(&scene)
    {
        view.resize(1024, 768);
        view.show();
        for (int slot = 0; slot < kSlots; ++slot) {
            const std::string address = slot < kChannels ? levelAddress(slot) : onAddress(slot - kChannels);
            if (plain)
                parameters.push_back(std::make_unique<PlainParameter>(slot, address));
            else
                parameters.push_back(std::make_unique<BareParameter>(slot, address));
        }
        for (int i = 0; i < 2 * kWidgetsPerKind; ++i) {
            const int channel = (i / 2) % kChannels;
            const int slot = i % 2 == 0 ? channel : kChannels + channel;
            items.push_back(std::make_unique<BareItem>(QRectF((i % 25) * 40, (i / 25) * 38, 36, 36), slot));
            scene.addItem(items.back().get());
            parameters[std::size_t(slot)]->items.push_back(items.back().get());
            ++paintersPerSlot[std::size_t(slot)];
        }
    }
    void restart()
    {
        for (auto& item : items)
            item->restart();
    }

    QGraphicsScene scene {0, 0, 1024, 768};
    QGraphicsView view;
    std::vector<std::unique_ptr<BareParameter>> parameters;
    std::vector<std::unique_ptr<BareItem>> items;
    std::array<int, kSlots> paintersPerSlot {};
};

// The page as the kiosk shows it: faders and buttons on a page view.
void BM_NotificationToWidgetRepaint(benchmark::State& state)
{
    Rig rig;
    FacadeControllerLink link(*rig.facade);
    FacadeControllerLink::install(&link);
    {
        WidgetPage page(rig);
        rig.start();
        run(state, rig, page.paintersPerSlot, [&] { page.restart(); }, g_widgetP99);
    }
    FacadeControllerLink::install(nullptr);
}

// The baseline: 500 bare rectangles, the same parameters, the same hand-over
// (plain: every value posted straight to the rectangles).
void bareScene(benchmark::State& state, bool plain, double& p99Out)
{
    Rig rig;
    BarePage page(plain);
    for (int slot = 0; slot < kSlots; ++slot) {
        BareParameter& parameter = *page.parameters[std::size_t(slot)];
        rig.facade->registerParameter(rig.deviceId(), parameter.address(), slot < kChannels ? "Level" : "OnOff",
                                      &parameter);
    }
    rig.start();
    run(state, rig, page.paintersPerSlot, [&] { page.restart(); }, p99Out);
    for (int slot = 0; slot < kSlots; ++slot) {
        BareParameter& parameter = *page.parameters[std::size_t(slot)];
        rig.facade->unregisterParameter(rig.deviceId(), parameter.address(), slot < kChannels ? "Level" : "OnOff",
                                        &parameter);
    }
    // Nothing posted to the rectangles is left to run after them.
    QCoreApplication::sendPostedEvents();
}

void BM_BareSceneBaseline(benchmark::State& state)
{
    bareScene(state, false, g_bareP99);
}

void BM_PlainBareScene(benchmark::State& state)
{
    bareScene(state, true, g_plainP99);
}

// ---- The GUI thread's work per frame ----

// The link of the page, which also keeps every observer the widgets
// register, so that the frame benchmark hands them values itself.
class ObservedLink : public FacadeControllerLink
{
public:
    using FacadeControllerLink::FacadeControllerLink;
    void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                           IParamObserver* observer) override
    {
        FacadeControllerLink::registerParameter(deviceId, address, behavior, observer);
        observers[address].push_back(observer);
    }
    void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                             IParamObserver* observer) override
    {
        auto& list = observers[address];
        list.erase(std::remove(list.begin(), list.end(), observer), list.end());
        FacadeControllerLink::unregisterParameter(deviceId, address, behavior, observer);
    }

    std::map<std::string, std::vector<IParamObserver*>> observers;
};

// Frames only when the benchmark hands them over.
class HandClock : public IFrameClock
{
public:
    void requestFrame() override {}
};

double g_widgetFrame = 0;
double g_bareFrame = 0;

// Frame after frame: a new value for every parameter (from `notify`), the
// hand-over and the repaint, timed from the hand-over to the end of the
// repaint.
void frames(benchmark::State& state, QWidget& viewport, const std::function<void(int, int, const std::string&)>& notify,
            double& medianOut)
{
    HandClock clock;
    DisplayFrame::instance().setClock(&clock);
    PaintCount counter;
    viewport.installEventFilter(&counter);
    QApplication::processEvents();
    int frame = 0;
    // One frame: new values, the hand-over and the repaint; its time, or a
    // negative one when nothing was repainted.
    const auto next = [&] {
        for (int slot = 0; slot < kSlots; ++slot) {
            const bool level = slot < kChannels;
            const int step = 1 + (frame * 7 + slot) % (kLevelSteps - 1);
            const int value = level ? levelContact(step) : (frame + slot) % 2;
            notify(slot, value, level ? levelText(step) : std::to_string(value));
        }
        ++frame;
        const std::int64_t paintsBefore = counter.paints;
        const auto start = Clock::now();
        DisplayFrame::instance().deliver();
        // The scene's update of the changed items, then the view's repaint.
        while (counter.paints == paintsBefore && Clock::now() - start < 1s)
            QCoreApplication::sendPostedEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return counter.paints == paintsBefore ? -1.0 : seconds;
    };
    // The first frame draws every static layer; the rest show values.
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
    DisplayFrame::instance().setClock(nullptr);
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    medianOut = times[times.size() / 2];
    state.counters["frame_ms_p50"] = medianOut;
    state.counters["frame_ms_min"] = times.front();
    state.counters["frame_ms_p90"] = times[std::size_t(0.9 * double(times.size() - 1))];
}

void BM_FrameOfWidgets(benchmark::State& state)
{
    Rig rig;
    ObservedLink link(*rig.facade);
    FacadeControllerLink::install(&link);
    {
        WidgetPage page(rig);
        frames(state, *page.view.viewport(), [&](int slot, int value, const std::string& text) {
            const std::string address = slot < kChannels ? levelAddress(slot) : onAddress(slot - kChannels);
            for (IParamObserver* observer : link.observers[address])
                observer->notifyRawValue(0, value, text);
        }, g_widgetFrame);
    }
    FacadeControllerLink::install(nullptr);
}

void BM_FrameOfBareScene(benchmark::State& state)
{
    BarePage page;
    frames(state, *page.view.viewport(), [&](int slot, int value, const std::string& text) {
        page.parameters[std::size_t(slot)]->notifyRawValue(0, value, text);
    }, g_bareFrame);
}

} // namespace

BENCHMARK(BM_PlainBareScene)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSceneBaseline)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NotificationToWidgetRepaint)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameOfBareScene)->Iterations(300)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameOfWidgets)->Iterations(300)->Unit(benchmark::kMillisecond)->UseManualTime();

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
    if (g_bareP99 > 0)
        std::printf("p99 widgets / p99 bare scene (median of the rounds of each): %.2f\n", g_widgetP99 / g_bareP99);
    if (g_plainP99 > 0)
        std::printf("p99 widgets / p99 plain bare scene (median of the rounds of each): %.2f\n",
                    g_widgetP99 / g_plainP99);
    if (g_bareFrame > 0)
        std::printf("frame work, median: widgets / bare scene: %.2f\n", g_widgetFrame / g_bareFrame);
    return 0;
}
