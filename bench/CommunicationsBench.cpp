// The DAZ receive path against a bare loop doing the same work, both fed by
// the same in-process writer that sends as fast as the reader takes it:
// sustained records per second, the time to drain a burst of lines, and the
// latency of a single notification (p50/p99).
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "bench/BareLineReader.h"
#include "bench/FastLineWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::ReceiveData;

constexpr int kSustainedLines = 10000;
constexpr int kBurstLines = 1000;
constexpr auto kQuietGap = 3ms;

// Value notifications of 64 channels, one line each.
std::string notificationLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "NOTIFY set MIXER:Current/InCh/Fader/Level " + std::to_string(i % 64) + " 0 -1000 \"-10.00\"\n";
    return text;
}

// Counts the value records and remembers when the last one came.
class Arrivals
{
public:
    void add()
    {
        m_lastNs.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        m_count.fetch_add(1, std::memory_order_release);
    }
    long count() const { return m_count.load(std::memory_order_acquire); }
    Clock::time_point last() const { return Clock::time_point(Clock::duration(m_lastNs.load(std::memory_order_relaxed))); }

    // Spins until count reaches target; false after 30 s.
    bool waitFor(long target) const
    {
        const auto deadline = Clock::now() + 30s;
        while (count() < target) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

private:
    std::atomic<long> m_count{0};
    std::atomic<Clock::rep> m_lastNs{0};
};

class ArrivalDelegate : public TRLN_Communications::IDeviceDelegate
{
public:
    explicit ArrivalDelegate(Arrivals& arrivals) : m_arrivals(arrivals) {}
    void messageReceived(ReceiveData* data) override
    {
        if (data->kind == ReceiveData::SetGetReply)
            m_arrivals.add();
        else if (data->kind == ReceiveData::Connected)
            connected = true;
    }
    std::atomic<bool> connected{false};

private:
    Arrivals& m_arrivals;
};

// One reader (the device or the bare loop) connected to a fast writer.
class Fixture
{
public:
    bool startDevice()
    {
        if (!m_writer.listening())
            return false;
        m_device = std::make_unique<DAZDevice>(&m_delegate, m_writer.hostAddress(), 0x10002u, "DZM-16", "DZM-16",
                                               false);
        if (!m_device->initialize() || !m_writer.accept())
            return false;
        m_device->start();
        const auto deadline = Clock::now() + 5s;
        while (!m_delegate.connected && Clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return m_delegate.connected;
    }

    bool startBare()
    {
        if (!m_writer.listening())
            return false;
        m_bare = std::make_unique<BareLineReader>(m_writer.hostAddress(), FastLineWriter::kDazPort,
                                                  [this](const NormalReceiveData& record) {
                                                      if (record.kind == ReceiveData::SetGetReply)
                                                          m_arrivals.add();
                                                  });
        return m_bare->connected() && m_writer.accept();
    }

    FastLineWriter& writer() { return m_writer; }
    Arrivals& arrivals() { return m_arrivals; }

private:
    FastLineWriter m_writer;
    Arrivals m_arrivals;
    ArrivalDelegate m_delegate{m_arrivals};
    std::unique_ptr<DAZDevice> m_device;
    std::unique_ptr<BareLineReader> m_bare;
};

bool start(Fixture& fixture, bool device)
{
    return device ? fixture.startDevice() : fixture.startBare();
}

// Records per second while the writer keeps the connection full.
void sustained(benchmark::State& state, bool device)
{
    Fixture fixture;
    if (!start(fixture, device)) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string batch = notificationLines(kSustainedLines);
    for (auto _ : state) {
        const long target = fixture.arrivals().count() + kSustainedLines;
        if (!fixture.writer().write(batch) || !fixture.arrivals().waitFor(target)) {
            state.SkipWithError("records missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSustainedLines);
}

// From the first byte of a burst until its last record is handed up.
void burstDrain(benchmark::State& state, bool device)
{
    Fixture fixture;
    if (!start(fixture, device)) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string burst = notificationLines(kBurstLines);
    for (auto _ : state) {
        const long target = fixture.arrivals().count() + kBurstLines;
        const auto begin = Clock::now();
        if (!fixture.writer().write(burst) || !fixture.arrivals().waitFor(target)) {
            state.SkipWithError("records missing");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(fixture.arrivals().last() - begin).count());
    }
    state.SetItemsProcessed(state.iterations() * kBurstLines);
}

// From writing one notification on a quiet connection until its record is
// handed up; p50 and p99 in microseconds. The connection is left quiet for
// kQuietGap before each notification, longer than the device's gathering
// pause after a trickle of lines.
void latency(benchmark::State& state, bool device)
{
    Fixture fixture;
    if (!start(fixture, device)) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string line = notificationLines(1);
    std::vector<double> microseconds;
    for (auto _ : state) {
        std::this_thread::sleep_for(kQuietGap);
        const long target = fixture.arrivals().count() + 1;
        const auto begin = Clock::now();
        if (!fixture.writer().write(line) || !fixture.arrivals().waitFor(target)) {
            state.SkipWithError("record missing");
            break;
        }
        const std::chrono::duration<double> taken = fixture.arrivals().last() - begin;
        state.SetIterationTime(taken.count());
        microseconds.push_back(taken.count() * 1e6);
    }
    if (microseconds.empty())
        return;
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&](double share) {
        return microseconds[std::min(microseconds.size() - 1, static_cast<std::size_t>(share * microseconds.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

void BM_DeviceRecords(benchmark::State& state) { sustained(state, true); }
void BM_BareLoopRecords(benchmark::State& state) { sustained(state, false); }
void BM_DeviceBurstDrain(benchmark::State& state) { burstDrain(state, true); }
void BM_BareLoopBurstDrain(benchmark::State& state) { burstDrain(state, false); }
void BM_DeviceNotificationLatency(benchmark::State& state) { latency(state, true); }
void BM_BareLoopNotificationLatency(benchmark::State& state) { latency(state, false); }

BENCHMARK(BM_DeviceRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLoopRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeviceBurstDrain)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_BareLoopBurstDrain)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_DeviceNotificationLatency)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5000);
BENCHMARK(BM_BareLoopNotificationLatency)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5000);

} // namespace

BENCHMARK_MAIN();
