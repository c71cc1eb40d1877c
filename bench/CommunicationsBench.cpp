#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tools/devsim/DeviceSimulator.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
constexpr int linesPerIteration = 10000;
const char* const benchAddress = "127.77.0.1";
const char* const notifyLine = "NOTIFY set MIXER:Current/InCh/Fader/Level 3 0 -1000 \"-10.00\"";

class CountingDelegate : public TRLN_Communications::IDeviceDelegate
{
public:
    void messageReceived(TRLN_Communications::ReceiveData* data) override
    {
        if (data->kind == TRLN_Communications::ReceiveData::SetGetReply)
            ++values;
        else if (data->kind == TRLN_Communications::ReceiveData::Connected)
            connected = true;
    }
    std::atomic<long> values{0};
    std::atomic<bool> connected{false};
};

devsim::SimulatorOptions simulatorOptions()
{
    devsim::SimulatorOptions options;
    options.address = benchAddress;
    options.productName = "DZM-16";
    return options;
}

bool waitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Records delivered to the device's delegate per second.
void BM_DeviceNotificationRecords(benchmark::State& state)
{
    devsim::DeviceSimulator simulator(simulatorOptions());
    if (!simulator.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    CountingDelegate delegate;
    TRLN_Communications::DAZDevice device(&delegate, ntohl(inet_addr(benchAddress)), 0x10002u, "DZM-16", "DZM-16",
                                          false);
    if (!device.initialize()) {
        state.SkipWithError("device did not connect");
        return;
    }
    device.start();
    waitUntil([&] { return delegate.connected.load(); });
    for (auto _ : state) {
        const long target = delegate.values + linesPerIteration;
        for (int i = 0; i < linesPerIteration; ++i)
            simulator.notify(notifyLine);
        if (!waitUntil([&] { return delegate.values >= target; }))
            state.SkipWithError("records missing");
    }
    state.SetItemsProcessed(state.iterations() * linesPerIteration);
}
BENCHMARK(BM_DeviceNotificationRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same lines read by a bare loop that only counts line ends.
void BM_BareSocketLines(benchmark::State& state)
{
    devsim::DeviceSimulator simulator(simulatorOptions());
    if (!simulator.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(simulator.port());
    peer.sin_addr.s_addr = inet_addr(benchAddress);
    if (::connect(socketFd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0
        || !simulator.waitForClientCount(1, 5s)) {
        ::close(socketFd);
        state.SkipWithError("no connection");
        return;
    }
    std::atomic<long> lines{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        char buffer[65536];
        while (!stop) {
            const ssize_t n = ::recv(socketFd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n; ++i)
                lines += buffer[i] == '\n';
        }
    });
    for (auto _ : state) {
        const long target = lines + linesPerIteration;
        for (int i = 0; i < linesPerIteration; ++i)
            simulator.notify(notifyLine);
        if (!waitUntil([&] { return lines >= target; }))
            state.SkipWithError("lines missing");
    }
    stop = true;
    ::shutdown(socketFd, SHUT_RDWR);
    reader.join();
    ::close(socketFd);
    state.SetItemsProcessed(state.iterations() * linesPerIteration);
}
BENCHMARK(BM_BareSocketLines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
