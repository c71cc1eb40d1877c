// What short device connections leave behind in memory. Thirty devices are
// flaky at once, each on its own loopback address, and every cycle is one
// connection attempt of one of five kinds, taken in turn: refused (nothing
// listens), closed by the device at once, silent until the opening time-out,
// silent after the opening exchange until the silence limit, and flapping
// (the opening exchange, one value, then closed). The attempts go through
// the real device manager, DAZ device and transport (the time-outs
// shortened to tens of milliseconds); a connected device is asked for four
// values, as the controller does, which starts its sending side. After a
// warm-up of kWarmUpCycles, kCycles are measured; between the measured
// stretches no flaky device is listed, so every sample sees the same
// state.
// Reported, as the median and the range of the rounds: the growth of the
// resident set (/proc/self/statm) and of the memory the heap holds from the
// system (mallinfo2: arenas and mapped blocks) over the measured cycles,
// in kB and in bytes per cycle. The baseline is the plainest program doing
// the same cycles against the same devices: one blocking socket per
// attempt on the driving thread, the opening lines sent, the replies read
// into a buffer on the stack until the same time-outs pass or the device
// closes, and four requests after the opening; its growth is what the
// devices and the measuring cost by themselves.
// The addresses are fixed, so run it in a network namespace of its own:
//   unshare -rn sh -c 'ip link set lo up; bench/reconnect_memory_bench'

#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Discovery/ModelData.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/Manager/DeviceManagerForControl.h"
#include "Controller/Communications/Manager/IDeviceManagerDelegate.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Platform/IPv4Address.h"
#include "bench/PlainConnection.h"
#include "bench/RestSampler.h"
#include "bench/RoundFigures.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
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
using TRLN_Communications::DataManager;
using TRLN_Communications::DeviceData;
using TRLN_Communications::DeviceManager;
using TRLN_Communications::DeviceManagerForControl;
using TRLN_Communications::ModelData;
using TRLN_Communications::ProtocolTimeouts;
using TRLN_Communications::ReceiveData;

constexpr int kSlots = 30;
constexpr int kWarmUpCycles = 3000;
constexpr int kCycles = 10000;
constexpr int kRounds = 3;
constexpr std::uint16_t kDazPort = 49280;
constexpr std::chrono::milliseconds kOpening{30};
constexpr std::chrono::milliseconds kSilence{20};
const char* const kModel = "DZM-16";
const char* const kOpeningReplies = "OK devstatus runmode normal\nOK devinfo productname \"DZM-16\"\n"
                                    "OK scpmode encoding utf8\nOK scpmode keepalive 10000\n"
                                    "OK scpmode valuetype raw\n";
const char* const kOpeningLines = "devstatus runmode\ndevinfo productname\nscpmode encoding utf8\n"
                                  "scpmode keepalive 10000\nscpmode valuetype raw\n";
const char* const kValue = "NOTIFY set MIXER:Current/InCh/Fader/Level 0 0 -1000 \"-10.00\"\n";

enum class Kind { Refused, Closed, Silent, SilentAfterOpening, Flapping };
constexpr int kKinds = 5;

Kind kindOf(int cycle)
{
    return static_cast<Kind>(cycle % kKinds);
}

// The address a slot's device listens on; the one after it has nothing
// listening.
std::uint32_t slotAddress(int slot)
{
    return 0x7F420000u + 2 * static_cast<std::uint32_t>(slot) + 10; // 127.66.0.x
}

std::string dotted(std::uint32_t host)
{
    return Platform::IPv4Address::toText(host);
}

// The flaky devices: per slot a thread that accepts one connection at a time
// and plays the kind its slot is set to.
class FlakyDevices
{
public:
    FlakyDevices()
    {
        for (int slot = 0; slot < kSlots; ++slot)
            m_threads.emplace_back(&FlakyDevices::serve, this, slot);
    }
    ~FlakyDevices()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    FlakyDevices(const FlakyDevices&) = delete;
    FlakyDevices& operator=(const FlakyDevices&) = delete;

    void setKind(int slot, Kind kind) { m_kinds[static_cast<std::size_t>(slot)] = kind; }

private:
    void serve(int slot)
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(kDazPort);
        local.sin_addr.s_addr = htonl(slotAddress(slot));
        if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(listener, 4) != 0) {
            std::fprintf(stderr, "cannot listen on %s (run in a network namespace of its own)\n",
                         dotted(slotAddress(slot)).c_str());
            std::abort();
        }
        while (!m_stop) {
            pollfd entry{listener, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0)
                continue;
            const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            switch (m_kinds[static_cast<std::size_t>(slot)].load()) {
            case Kind::Refused:
            case Kind::Closed:
                break;
            case Kind::Silent:
                readUntilClosed(connection);
                break;
            case Kind::SilentAfterOpening:
                send(connection, kOpeningReplies);
                readUntilClosed(connection);
                break;
            case Kind::Flapping:
                send(connection, kOpeningReplies);
                send(connection, kValue);
                std::this_thread::sleep_for(2ms);
                break;
            }
            ::close(connection);
        }
        ::close(listener);
    }

    static void send(int connection, const char* text)
    {
        ::send(connection, text, std::strlen(text), MSG_NOSIGNAL);
    }

    void readUntilClosed(int connection) const
    {
        char buffer[4096];
        while (!m_stop) {
            pollfd entry{connection, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0)
                continue;
            if (::recv(connection, buffer, sizeof buffer, 0) <= 0)
                return;
        }
    }

    std::array<std::atomic<Kind>, kSlots> m_kinds{};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The controller's side of the manager: counts each device's losses and
// asks a connected device for values, as the controller does on a connect.
class ControllerSide : public TRLN_Communications::IDeviceManagerDelegate
{
public:
    void setManager(DeviceManager* manager) { m_manager = manager; }

    void onDeviceManagerEvent(ReceiveData* data) override
    {
        if (data->kind == ReceiveData::Connected && m_manager) {
            for (int channel = 0; channel < 4; ++channel)
                m_manager->sendMessage(data->deviceId, 1,
                                       "MIXER:Current/InCh/Fader/Level " + std::to_string(channel) + " 0", "");
        }
        if (data->kind != ReceiveData::Disconnected)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_losses[data->deviceId];
        m_changed.notify_all();
    }

    // Waits until the device has been lost `count` times in all.
    bool waitForLosses(std::uint32_t deviceId, int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_losses[deviceId] >= count; });
    }

    int losses(std::uint32_t deviceId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_losses[deviceId];
    }

private:
    DeviceManager* m_manager = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::uint32_t, int> m_losses;
};

// The kiosk's side: every attempt is a device of the manager, created,
// started and removed as discovery and the control area do.
class DeviceCycles
{
public:
    DeviceCycles()
        : m_manager(&m_controller, m_registry)
    {
        m_controller.setManager(&m_manager);
        m_manager.setModelTable({ModelData(kModel, 3, 3, "DZM16-Search", kModel, false)});
        ProtocolTimeouts timeouts;
        timeouts.opening = kOpening;
        timeouts.silence = kSilence;
        m_manager.setProtocolTimeouts(timeouts);
        for (int slot = 0; slot < kSlots; ++slot) {
            const DeviceData record(kModel, slotAddress(slot), false);
            m_registry.addDeviceData(&record);
        }
    }

    // One attempt; what went wrong, or null.
    const char* cycle(int slot, Kind kind)
    {
        const std::uint32_t address = slotAddress(slot) + (kind == Kind::Refused ? 1 : 0);
        const int lost = m_controller.losses(address);
        if (!m_manager.registeredDevice(DeviceManager::ManualIp, address, address, kModel, false))
            return kind == Kind::Refused ? nullptr : "not connected";
        if (!m_controller.waitForLosses(address, lost + 1))
            return "no loss reported";
        m_manager.deviceDisconnected(address);
        return nullptr;
    }

private:
    // Declared first: the manager needs it for its whole life.
    DataManager m_registry;
    ControllerSide m_controller;
    DeviceManagerForControl m_manager;
};

// The baseline: the same attempts made the plainest way.
class PlainCycles
{
public:
    const char* cycle(int slot, Kind kind)
    {
        const std::uint32_t address = slotAddress(slot) + (kind == Kind::Refused ? 1 : 0);
        const int connection = PlainConnection::open(dotted(address), kDazPort);
        if (connection < 0)
            return kind == Kind::Refused ? nullptr : "not connected";
        ::send(connection, kOpeningLines, std::strlen(kOpeningLines), MSG_NOSIGNAL);
        char buffer[4096];
        int replies = 0;
        bool asked = false;
        // The opening time-out until the five replies, then the silence limit
        // after each byte.
        auto deadline = Clock::now() + kOpening;
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd entry{connection, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) != 1)
                break;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            for (ssize_t i = 0; i < got; ++i)
                replies += buffer[i] == '\n';
            if (replies >= 5) {
                if (!asked) {
                    for (int channel = 0; channel < 4; ++channel) {
                        const std::string get =
                            "get MIXER:Current/InCh/Fader/Level " + std::to_string(channel) + " 0\n";
                        ::send(connection, get.data(), get.size(), MSG_NOSIGNAL);
                    }
                    asked = true;
                }
                deadline = Clock::now() + kSilence;
            }
        }
        ::close(connection);
        return nullptr;
    }
};

struct Memory
{
    double residentKb = 0;
    double heapKb = 0; // what the heap holds from the system

    static Memory now()
    {
        Memory memory;
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        memory.residentKb = double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1024.0;
        const struct mallinfo2 heap = ::mallinfo2();
        memory.heapKb = double(heap.arena + heap.hblkhd) / 1024.0;
        return memory;
    }
};

// Runs `count` attempts, the kinds in turn, on every slot at once, each slot
// on a thread of its own, starting at cycle `first`; false when one failed.
template <class Cycles>
bool runCycles(Cycles& cycles, FlakyDevices& devices, int first, int count)
{
    std::atomic<bool> failed{false};
    std::vector<std::thread> drivers;
    for (int slot = 0; slot < kSlots; ++slot) {
        drivers.emplace_back([&, slot] {
            for (int cycle = first + slot; cycle < first + count; cycle += kSlots) {
                devices.setKind(slot, kindOf(cycle));
                if (const char* failure = cycles.cycle(slot, kindOf(cycle))) {
                    std::fprintf(stderr, "cycle %d (kind %d) of device %s: %s\n", cycle,
                                 static_cast<int>(kindOf(cycle)), dotted(slotAddress(slot)).c_str(), failure);
                    failed = true;
                }
            }
        });
    }
    for (std::thread& driver : drivers)
        driver.join();
    return !failed;
}

// One warm-up, then kRounds measured stretches one after the other: a
// growth that goes on shows in every round, not only in the first.
template <class Cycles>
void BM_ShortConnections(benchmark::State& state)
{
    RoundFigures figures;
    for (auto _ : state) {
        FlakyDevices devices;
        Cycles cycles;
        if (!runCycles(cycles, devices, 0, kWarmUpCycles)) {
            state.SkipWithError("a warm-up cycle failed");
            return;
        }
        for (int round = 0; round < kRounds; ++round) {
            const int first = kWarmUpCycles + round * kCycles;
            const Memory before = Memory::now();
            const auto start = Clock::now();
            if (!runCycles(cycles, devices, first, kCycles)) {
                state.SkipWithError("a measured cycle failed");
                return;
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            const Memory after = Memory::now();
            figures.add("rss_growth_kB", after.residentKb - before.residentKb);
            figures.add("heap_growth_kB", after.heapKb - before.heapKb);
            figures.add("rss_B_per_cycle", (after.residentKb - before.residentKb) * 1024.0 / kCycles);
            figures.add("cycles_per_s", kCycles / seconds);
            std::printf("round %d: %d cycles in %.1f s, resident %+.0f kB, heap %+.0f kB; load average %s\n",
                        round + 1, kCycles, seconds, after.residentKb - before.residentKb,
                        after.heapKb - before.heapKb, RestSampler::loadAverage().c_str());
            std::fflush(stdout);
        }
    }
    figures.report(state);
    state.SetLabel("load average " + RestSampler::loadAverage());
}

} // namespace

BENCHMARK_TEMPLATE(BM_ShortConnections, DeviceCycles)->Name("short_connections/devices")->Iterations(1)
    ->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ShortConnections, PlainCycles)->Name("short_connections/plain")->Iterations(1)
    ->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
