// Storms of notifications that each name a whole list: a mixing engine's
// play-list slots and a conference device's latest recent-call number. Each
// storm is read by the real device from an in-process writer that sends as
// fast as the device takes it; its baseline is the same device reading as
// many plain value notifications of the same length, which is the least
// any line costs. Reported: the time from the first byte to the last
// line's record, the process CPU time over it, the slots serialised into
// list records and the request lines the device sent back; each the
// median of its rounds.
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ZGN/ZGNDevice.h"
#include "Controller/Communications/ZK/ZKDevice.h"
#include "bench/FastLineWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using TRLN_Communications::ListInfoReceiveData;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::ZGNDevice;
using TRLN_Communications::ZKDevice;

constexpr int kSlotLines = 20000;
constexpr int kIndexLines = 2000;
constexpr int kRounds = 5;

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time of every thread but this one, which writes and waits: the
// device's threads and the writer's drain.
double readerCpuSeconds()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Counts the records whose address begins with the marker, and the slots
// of every list record.
class Counter : public TRLN_Communications::IDeviceDelegate
{
public:
    explicit Counter(std::string marker) : m_marker(std::move(marker)) {}

    void messageReceived(ReceiveData* data) override
    {
        if (data->kind == ReceiveData::Connected)
            connected = true;
        if (const auto* list = dynamic_cast<const ListInfoReceiveData*>(data))
            slots.fetch_add(static_cast<long>(list->items.size()), std::memory_order_relaxed);
        if (data->address.compare(0, m_marker.size(), m_marker) == 0)
            marked.fetch_add(1, std::memory_order_release);
    }

    // Spins (on the writer's thread, whose CPU time is not counted) until
    // the count reaches the target; false after a minute.
    bool waitFor(long target) const
    {
        const auto deadline = Clock::now() + 60s;
        while (marked.load(std::memory_order_acquire) < target) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    std::atomic<bool> connected{false};
    std::atomic<long> marked{0};
    std::atomic<long> slots{0};

private:
    const std::string m_marker;
};

template <class Device>
bool connect(FastLineWriter& writer, Counter& counter, std::unique_ptr<Device>& device, const std::string& product)
{
    if (!writer.listening())
        return false;
    device = std::make_unique<Device>(&counter, writer.hostAddress(), 0x10002u, product, product, false);
    if (!device->initialize() || !writer.accept())
        return false;
    device->start();
    const auto deadline = Clock::now() + 5s;
    while (!counter.connected && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return counter.connected;
}

// Writes the lines of each round; a round ends when `perRound` marked
// records have come.
void rounds(benchmark::State& state, FastLineWriter& writer, Counter& counter,
            const std::function<std::string(int)>& linesOfRound, long perRound)
{
    double cpu = 0;
    long slots = 0;
    long requests = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string lines = linesOfRound(round++);
        state.ResumeTiming();
        const long target = counter.marked + perRound;
        const long slotsBefore = counter.slots;
        const long requestsBefore = writer.receivedLines();
        const double cpuBefore = readerCpuSeconds();
        const auto begin = Clock::now();
        if (!writer.write(lines) || !counter.waitFor(target)) {
            state.SkipWithError("records missing");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        cpu += readerCpuSeconds() - cpuBefore;
        slots += counter.slots - slotsBefore;
        // The device has sent its requests before the last record; the
        // writer's drain is given a moment to count them, outside the time.
        state.PauseTiming();
        std::this_thread::sleep_for(50ms);
        requests += writer.receivedLines() - requestsBefore;
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    state.counters["slots_serialised"] = static_cast<double>(slots) / n;
    state.counters["request_lines"] = static_cast<double>(requests) / n;
}

std::string path(int n)
{
    return "Music/Album " + std::to_string(n % 37) + "/Track " + std::to_string(n) + ".wav";
}

void BM_ZgnSlotNotifications(benchmark::State& state)
{
    FastLineWriter writer("ZGM-1");
    Counter counter("PROC:Setup/0/SDPlay/");
    std::unique_ptr<ZGNDevice> device;
    std::string types;
    for (int slot = 0; slot < 100; ++slot)
        types += "NOTIFY set PROC:Setup/0/SDPlay/Type " + std::to_string(slot) + " 0 1\n";
    if (!connect(writer, counter, device, "ZGM-1") || !writer.write(types) || !counter.waitFor(100)) {
        state.SkipWithError("no connection");
        return;
    }
    std::string lines;
    for (int n = 0; n < kSlotLines; ++n)
        lines += "NOTIFY set PROC:Setup/0/SDPlay/Path " + std::to_string(n % 100) + " 0 \"" + path(n) + "\"\n";
    rounds(state, writer, counter, [&](int) { return lines; }, kSlotLines);
}

// The same lines with a plain parameter's address of the same length.
void BM_ZgnPlainNotifications(benchmark::State& state)
{
    FastLineWriter writer("ZGM-1");
    Counter counter("MIXER:Current/InCh/Label/");
    std::unique_ptr<ZGNDevice> device;
    if (!connect(writer, counter, device, "ZGM-1")) {
        state.SkipWithError("no connection");
        return;
    }
    std::string lines;
    for (int n = 0; n < kSlotLines; ++n)
        lines += "NOTIFY set MIXER:Current/InCh/Label/Na " + std::to_string(n % 100) + " 0 \"" + path(n) + "\"\n";
    rounds(state, writer, counter, [&](int) { return lines; }, kSlotLines);
}

// The same latest-call number again and again, then a line whose record
// shows the storm was read.
void BM_ZkLatestCallNotifications(benchmark::State& state)
{
    FastLineWriter writer("ZK-CONF");
    Counter counter("zk:setcallconfig vol");
    std::unique_ptr<ZKDevice> device;
    if (!connect(writer, counter, device, "ZK-CONF")) {
        state.SkipWithError("no connection");
        return;
    }
    // Each round names calls none of the earlier rounds named.
    rounds(
        state, writer, counter,
        [](int round) {
            const std::string line =
                "NOTIFY event zk:getlatestcallrecentindex \"" + std::to_string(1000 * (round + 1)) + "\"\n";
            std::string lines;
            for (int n = 0; n < kIndexLines; ++n)
                lines += line;
            return lines + "NOTIFY event zk:changedcallconfig \"vol=5\"\n";
        },
        1);
}

// As many plain configuration notifications of the same length.
void BM_ZkPlainNotifications(benchmark::State& state)
{
    FastLineWriter writer("ZK-CONF");
    Counter counter("zk:setcallconfig vol");
    std::unique_ptr<ZKDevice> device;
    if (!connect(writer, counter, device, "ZK-CONF")) {
        state.SkipWithError("no connection");
        return;
    }
    std::string lines;
    for (int n = 0; n < kIndexLines; ++n)
        lines += "NOTIFY event zk:changedcallconfig \"vol=12345678901234\"\n";
    rounds(state, writer, counter, [&](int) { return lines; }, kIndexLines);
}

BENCHMARK(BM_ZgnSlotNotifications)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(kRounds)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZgnPlainNotifications)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(kRounds)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZkLatestCallNotifications)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(kRounds)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZkPlainNotifications)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(kRounds)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
