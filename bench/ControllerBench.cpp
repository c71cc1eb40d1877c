// Latency of device values on their way to 500 parameter observers while a
// simulated mixer sends 5,000 notifications per second: through the
// controller (registry and worker strand) against the plainest delivery,
// the same observers called directly on the device's receive thread.

#include "Controller/IParamObserver.h"
#include "Controller/QZCController.h"
#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/Manager/DeviceManagerForControl.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/SubController.h"
#include "Model/ProjectRoot.h"
#include "Platform/IPv4Address.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "RoundFigures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using TRLN_Communications::ReceiveData;

constexpr int kAddresses = 100;
constexpr int kObserversPerAddress = 5; // 500 observers
constexpr int kNotificationsPerSecond = 5000;
constexpr int kSamples = 5000; // one second of traffic per iteration
const char* const kModel = "DZM-16";

// Registration, the direct delivery's map keys and the simulator's NOTIFY lines are all built from
// this text, so a change here reaches the three together. Index 7 gives "DZM:InCh/Fader/Level 7
// 0".
std::string addressOf(int index)
{
    return "DZM:InCh/Fader/Level " + std::to_string(index) + " 0";
}

// When each sequence number was sent and when it entered the controller side.
struct Stamps
{
    // A sequence number's slot is its remainder by 65536, so 70000 would share slot 4464 with
    // 4464. A slot may be reused only after its earlier value has been recorded; three rounds of
    // 5000 use numbers 0 to 14999 and never wrap. The two arrays take 1 MiB inside the object,
    // which both benchmarks keep on the stack.
    static constexpr std::size_t kSlots = 1 << 16;
    std::array<std::atomic<std::int64_t>, kSlots> sent{};
    std::array<std::atomic<std::int64_t>, kSlots> received{};
    static std::int64_t now() { return Clock::now().time_since_epoch().count(); }
};

// Records the latency of a value when the last observer of its address has it.
struct Latencies
{
    explicit Latencies(Stamps& stamps)
        : stamps(stamps)
    {
        // Sized before any traffic, so that record() only assigns elements and no allocation falls
        // into a measured delivery.
        fromSend.resize(kSamples);
        fromRecord.resize(kSamples);
    }
    // The sequence number is the value the observer was given; it finds the stamps left by the
    // sender and by the receiving side. The clock is read first, so the bookkeeping below is not
    // part of the latency.
    void record(std::int32_t sequence)
    {
        const std::int64_t now = Stamps::now();
        const std::size_t slot = static_cast<std::size_t>(sequence) % Stamps::kSlots;
        // The atomic increment gives each call its own index, whichever thread it comes from.
        // Calls beyond kSamples still raise the count but store nothing, which keeps the index
        // inside the vectors.
        const int index = count.fetch_add(1);
        if (index >= kSamples)
            return;
        // Two spans with the same end: this one starts just before the simulator sends and so
        // includes the connection and the parsing, while the next starts when the record enters
        // the controller side.
        fromSend[index] = now - stamps.sent[slot].load();
        fromRecord[index] = now - stamps.received[slot].load();
    }
    Stamps& stamps;
    std::vector<std::int64_t> fromSend;
    std::vector<std::int64_t> fromRecord;
    std::atomic<int> count{0};
};

class TimingObserver : public IParamObserver
{
public:
    // With a null pointer the observer takes values like the others but records no latency.
    TimingObserver(Latencies* latencies)
        : m_latencies(latencies)
    {
    }
    void notifyListData(const std::vector<TRLN_Communications::ZKListData>&) override {}
    void notifyListInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&,
                        const std::vector<TRLN_Communications::ListInfoItem>&) override
    {
    }
    void notifyTransport(std::int32_t, const TransportFlags&) override {}
    void notifyPlayInfo(std::int32_t, bool, bool, std::int32_t, const PlayInfoTexts&) override {}
    // The raw value carries the sequence number, since the simulator sends that number as the
    // parameter's value. Each observer reads both the value and the text, so those without
    // latencies do that small piece of work too.
    void notifyRawValue(int, std::int32_t rawValue, const std::string& text) override
    {
        m_last = text.size() + static_cast<std::size_t>(rawValue);
        if (m_latencies)
            m_latencies->record(rawValue);
    }
    void notifyOnline(std::uint32_t) override {}
    void notifyOffline(std::uint32_t) override {}
    void notifyEmergency(std::uint32_t) override {}
    void notifyEmergencyCleared(std::uint32_t) override {}
    void notifyViewStepValue(int) override {}
    bool isViewStepMode() const override { return false; }
    std::string modelName() const override { return kModel; }
    std::string parameterId() const override { return std::string(); }
    std::string address() const override { return std::string(); }

private:
    Latencies* m_latencies;
    std::size_t m_last = 0;
};

// 500 observers; the last one of each address records the latency.
struct ObserverSet
{
    explicit ObserverSet(Latencies& latencies)
    {
        // Observers lie address by address, and only the fifth of each group gets the latencies:
        // indices 4, 9, 14 and so on. One notification therefore gives one sample, not five, and
        // measure() relies on this when it waits for kSamples.
        for (int address = 0; address < kAddresses; ++address)
            for (int i = 0; i < kObserversPerAddress; ++i)
                observers.emplace_back(std::make_unique<TimingObserver>(i + 1 == kObserversPerAddress ? &latencies : nullptr));
    }
    // Hands out each observer with its address in the order of construction; address 3 with i = 4
    // is observer 19. Keeping that order puts the recording observer last in its group.
    template <class Call>
    void forEach(Call call)
    {
        for (int address = 0; address < kAddresses; ++address)
            for (int i = 0; i < kObserversPerAddress; ++i)
                call(addressOf(address), *observers[static_cast<std::size_t>(address * kObserversPerAddress + i)]);
    }
    std::vector<std::unique_ptr<TimingObserver>> observers;
};

// The controller, stamping each value record as it arrives.
class StampingController : public QZCController
{
public:
    StampingController(TRLN_Communications::DataManager& registry, Stamps& stamps)
        : QZCController(registry)
        , m_stamps(stamps)
    {
    }
    // The stamp comes before the base class sees the record, so all the controller's own work
    // counts towards the latency.
    void onDeviceManagerEvent(ReceiveData* data) override
    {
        stamp(m_stamps, data);
        QZCController::onDeviceManagerEvent(data);
    }
    // Shared with DirectDelegate so that both paths start their clock in the same way. Records of
    // other types carry no sequence number, fail the cast and leave the slots alone.
    static void stamp(Stamps& stamps, const ReceiveData* data)
    {
        if (const auto* value = dynamic_cast<const TRLN_Communications::NormalReceiveData*>(data))
            stamps.received[static_cast<std::size_t>(value->value) % Stamps::kSlots] = Stamps::now();
    }

private:
    Stamps& m_stamps;
};

// The plainest delivery: a map from address to observers, called at once.
class DirectDelegate : public TRLN_Communications::IDeviceManagerDelegate
{
public:
    explicit DirectDelegate(Stamps& stamps)
        : m_stamps(stamps)
    {
    }
    // Looks up the address and calls its observers in turn before returning, without a queue or
    // lock. The map must therefore be complete before the manager starts and stay unchanged while
    // it runs.
    void onDeviceManagerEvent(ReceiveData* data) override
    {
        if (data->kind == ReceiveData::Connected)
            connected = true;
        const auto* value = dynamic_cast<const TRLN_Communications::NormalReceiveData*>(data);
        if (!value)
            return;
        StampingController::stamp(m_stamps, data);
        const auto found = observers.find(value->address);
        if (found == observers.end())
            return;
        // TimingObserver ignores the first argument, so the measured figures do not depend on it;
        // the value and the text are what it uses.
        for (IParamObserver* observer : found->second)
            observer->notifyRawValue(value->kind - 2, value->value, value->text);
    }
    std::map<std::string, std::vector<IParamObserver*>> observers;
    std::atomic<bool> connected{false};

private:
    Stamps& m_stamps;
};

struct Simulator
{
    Simulator()
    {
        devsim::SimulatorOptions options;
        options.address = "127.91.0.7";
        options.productName = kModel;
        device = std::make_unique<devsim::DeviceSimulator>(options);
        device->start();
    }
    // Must parse the same address the constructor gives the simulator, because both benchmarks use
    // this id to say which device to connect to. The result is dereferenced unchecked, so the
    // literal has to be a valid address.
    std::uint32_t deviceId() const { return *Platform::IPv4Address::parse("127.91.0.7"); }
    // Sends kSamples notifications, paced at kNotificationsPerSecond.
    void send(Stamps& stamps, int& sequence)
    {
        // 1,000,000,000 / 5000 gives 200,000 ns between notifications. Addresses take turns, so
        // the same one comes round every 100 notifications, or 20 ms.
        const auto period = std::chrono::nanoseconds(1'000'000'000 / kNotificationsPerSecond);
        auto next = Clock::now();
        for (int i = 0; i < kSamples; ++i, ++sequence) {
            std::this_thread::sleep_until(next);
            // The next time is counted from the schedule, not from the actual wake-up, so a late
            // wake-up is caught up by shorter sleeps and the average rate holds.
            next += period;
            // Stamped before sending, because the value may reach an observer before notify()
            // returns and would then be compared with an old stamp.
            stamps.sent[static_cast<std::size_t>(sequence) % Stamps::kSlots] = Stamps::now();
            // Sequence 205 goes to index 5 and is sent as "NOTIFY set DZM:InCh/Fader/Level 5 0
            // 205".
            device->notify("NOTIFY set " + addressOf(sequence % kAddresses) + " " + std::to_string(sequence));
        }
    }
    std::unique_ptr<devsim::DeviceSimulator> device;
};

struct LoadedSpec
{
    LoadedSpec()
        : manager(KIOSK_DEMO_SPEC_FOLDER)
        , extract(manager)
    {
        manager.loadAll();
        extract.registerKeyFormats();
    }
    // Declared before extract, which is constructed from it; members are initialized in
    // declaration order.
    Device::CSpecManager manager;
    Device::CExtract extract;
};

// Polls about once a millisecond and runs pending Qt events of the calling thread in between, so
// work queued there can go on during the wait. The coarse polling does not touch the latencies,
// which the observers time themselves.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds timeout = 20s)
{
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Takes a copy because it sorts, leaving the samples in place for the next call. Needs at least
// one value. With 5000 samples, 0.99 * 4999 is 4949.01, which is cut to index 4949.
std::int64_t percentile(std::vector<std::int64_t> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void report(RoundFigures& figures, const Latencies& latencies)
{
    // Stamps are raw steady clock ticks, and dividing by 1000 takes them to be nanoseconds.
    const auto micros = [](std::int64_t ns) { return static_cast<double>(ns) / 1000.0; };
    figures.add("record_p50_us", micros(percentile(latencies.fromRecord, 0.50)));
    figures.add("record_p99_us", micros(percentile(latencies.fromRecord, 0.99)));
    figures.add("send_p50_us", micros(percentile(latencies.fromSend, 0.50)));
    figures.add("send_p99_us", micros(percentile(latencies.fromSend, 0.99)));
}

// Waits for the connection before the timed loop, so connecting is not measured. The loop time
// itself is mostly the paced sending of about a second; the delivery cost is in the percentiles
// gathered per round.
template <class Setup>
void measure(benchmark::State& state, Stamps& stamps, Latencies& latencies, Simulator& simulator, Setup& ready)
{
    if (!ready()) {
        state.SkipWithError("the simulated device did not connect");
        return;
    }
    // Runs on across rounds, so the second starts at 5000 and does not reuse the slots of the
    // first.
    int sequence = 0;
    RoundFigures figures;
    for (auto _ : state) {
        latencies.count = 0;
        simulator.send(stamps, sequence);
        if (!waitFor([&] { return latencies.count.load() >= kSamples; }, 10s)) {
            state.SkipWithError("notifications were lost");
            return;
        }
        report(figures, latencies);
    }
    figures.report(state);
}

void BM_ControllerToParameterObservers(benchmark::State& state)
{
    Stamps stamps;
    // The declaration order matters: the controller is destroyed before the registry, observers,
    // latencies and stamps it works with.
    Latencies latencies(stamps);
    ObserverSet observers(latencies);
    Simulator simulator;
    auto spec = std::make_shared<LoadedSpec>();
    TRLN_Communications::DataManager registry;
    StampingController controller(registry, stamps);
    controller.initialize(QZCController::kKioskApplication);
    // The pointer refers to the extract but shares ownership of the whole LoadedSpec, so the spec
    // manager behind the extract lives as long as the controller holds it.
    controller.setDeviceSpec(std::shared_ptr<const Device::CExtract>(spec, &spec->extract));
    auto project = std::make_unique<ProjectRoot>();
    project->Config->Global->IPAddress = {"127.0.0.1"};
    project->Config->Global->MACAddress = {"00:00:00:00:00:00"};
    auto device = std::make_unique<DeviceInfo>();
    device->DevId = simulator.deviceId();
    device->ModelName = kModel;
    project->Config->Devices->append(std::move(device));
    controller.replaceProject(std::move(project), "", 1);
    // Observers are registered before communication starts, so the first notification already
    // finds them.
    observers.forEach([&](const std::string& address, IParamObserver& observer) {
        controller.registerParameter(simulator.deviceId(), address, "Level", &observer);
    });
    controller.setMode(3);
    controller.startCommunication();
    auto ready = [&] { return waitFor([&] { return controller.isDeviceConnected(simulator.deviceId()); }); };
    measure(state, stamps, latencies, simulator, ready);
    controller.setMode(1);
}

void BM_DirectToParameterObservers(benchmark::State& state)
{
    Stamps stamps;
    Latencies latencies(stamps);
    ObserverSet observers(latencies);
    Simulator simulator;
    LoadedSpec spec;
    const SubController sub(spec.extract);
    TRLN_Communications::DataManager registry;
    DirectDelegate delegate(stamps);
    observers.forEach([&](const std::string& address, IParamObserver& observer) {
        // Appended in forEach order, so the fifth observer is the last called for its address and
        // its latency covers the four before it.
        delegate.observers[address].push_back(&observer);
    });
    TRLN_Communications::DeviceManagerForControl manager(&delegate, registry);
    manager.setModelTable({TRLN_Communications::ModelData(kModel, sub.getProtocolFamily(kModel),
                                                          sub.getModelNoForSynthesizing(kModel), kModel, kModel, false)});
    const TRLN_Communications::DeviceData record(kModel, simulator.deviceId(), false);
    manager.addDeviceData(&record);
    // The loopback address and its 8-bit network mask, a network that also contains the
    // simulator's address.
    manager.initialize({Platform::IPv4Address::toNetworkOrder(0x7F000001u)},
                       {Platform::IPv4Address::toNetworkOrder(0xFF000000u)});
    manager.allResume();
    auto ready = [&] { return waitFor([&] { return delegate.connected.load(); }); };
    measure(state, stamps, latencies, simulator, ready);
    // Ends the manager while the delegate, observers and stamps its events lead to still exist.
    manager.terminate(true);
}

} // namespace

// A fixed count keeps the run at three rounds of about a second each. Real time is used because
// the benchmark thread sleeps through most of a round and its processor time would say little.
BENCHMARK(BM_DirectToParameterObservers)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ControllerToParameterObservers)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Has to exist before the benchmarks run, since waitFor() processes Qt events.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
