// A thread the system cannot give ends only what needed it. Every place of
// the communication layer that starts a thread is started once with one of
// its thread starts failing (pthread_create answers EAGAIN, as when the
// address space or the thread limit is used up): the place says it could not
// start, what did start of it ends when it is let go, and started again with
// threads to be had it runs. The test program itself goes on throughout.
// Started once more with every start going through, each of its threads
// runs on the launcher's small stack.
#include "Controller/Communications/Device/DeviceRequestQueue.h"
#include "Controller/Communications/Discovery/DetectManualIP.h"
#include "Controller/Communications/FileTransfer/FTHTTPClient.h"
#include "Controller/Communications/FileTransfer/FTHTTPServer.h"
#include "Controller/Communications/FileTransfer/FTKSDPClient.h"
#include "Controller/Communications/FileTransfer/FTKSDPServer.h"
#include "Controller/Communications/FileTransfer/IFTHTTPClientDelegate.h"
#include "Controller/Communications/FileTransfer/IFTHTTPServerDelegate.h"
#include "Controller/Communications/FileTransfer/IFTKSDPClientDelegate.h"
#include "Controller/Communications/Transport/IThreadManagerDelegate.h"
#include "Controller/Communications/Transport/KeepAliveClock.h"
#include "Controller/Communications/Transport/OneShotTimer.h"
#include "Controller/Communications/Transport/ThreadManager.h"
#include "Platform/CNetworkAddress.h"
#include "Platform/IPv4Address.h"
#include "Platform/ThreadLauncher.h"
#include "tests/Support/LoopbackTcpPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ThreadStackRecording.h"
#include "tests/Support/ThreadStartFailures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace TRLN_Communications;
using Platform::IPv4Address;

// A delegate that counts its cycles.
class CountingCycles : public IThreadManagerDelegate
{
public:
    bool sendThread() override
    {
        ++cycles;
        return true;
    }
    bool receiveThread() override
    {
        ++cycles;
        return true;
    }
    // Nothing due: the halves sleep until they are stopped.
    std::optional<std::chrono::milliseconds> sendPause(std::chrono::milliseconds) override { return std::nullopt; }
    std::optional<std::chrono::milliseconds> receivePause(std::chrono::milliseconds) override { return std::nullopt; }

    std::atomic<int> cycles{0};
};

class QuietUploadLog : public IFTHTTPClientDelegate
{
public:
    void statusReceived(std::int32_t, std::string) override {}
    void progressChanged(std::int32_t) override {}
    void socketError() override {}
};

class QuietServerLog : public IFTHTTPServerDelegate
{
public:
    void requestReceived(std::string, std::string, std::string, std::string) override {}
    void receiveStarted(std::int32_t) override {}
    void receiveProgress(std::int32_t, std::int32_t) override {}
    void connectionClosed() override {}
};

class QuietNodeLog : public IFTKSDPClientDelegate
{
public:
    void nodeFound(std::string, std::string, std::string, std::string, std::string) override {}
};

// What a place made, kept until the row lets it go (its destructor joins
// whatever threads of it did start).
using Kept = std::vector<std::shared_ptr<void>>;

// One place that starts threads.
struct Place
{
    const char* name;
    // The place's own thread starts that succeed before the one that fails.
    int startsBefore;
    // The threads it starts in all when every start succeeds.
    int threads;
    // Makes the place's objects into `kept`, starts it and answers whether
    // it says it started.
    std::function<bool(Kept& kept)> start;
};

void PrintTo(const Place& place, std::ostream* out)
{
    *out << place.name;
}

template <class T, class... Arguments>
std::shared_ptr<T> keep(Kept& kept, Arguments&&... arguments)
{
    auto made = std::make_shared<T>(std::forward<Arguments>(arguments)...);
    kept.push_back(made);
    return made;
}

bool startThreadManager(Kept& kept, bool onAClock)
{
    auto delegate = keep<CountingCycles>(kept);
    // Its clock is let go after the manager, which takes its beat off it.
    auto clock = keep<KeepAliveClock>(kept);
    auto manager = keep<ThreadManager>(kept, delegate.get());
    manager->setParameters(1000, 1000, false);
    if (onAClock)
        manager->setSendClock(clock.get());
    return manager->run();
}

std::uint32_t loopbackHostAddress()
{
    return hostOrderAddress(randomLoopbackAddress());
}

const Place places[] = {
    {"ThreadManagerReceiveHalf", 0, 2, [](Kept& kept) { return startThreadManager(kept, false); }},
    {"ThreadManagerSendHalf", 1, 2, [](Kept& kept) { return startThreadManager(kept, false); }},
    {"ThreadManagerSendHalfOnAKeepAliveClock", 1, 2, [](Kept& kept) { return startThreadManager(kept, true); }},
    {"KeepAliveClock", 0, 1,
     [](Kept& kept) { return keep<KeepAliveClock>(kept)->add(1s, [] { return true; }, false).has_value(); }},
    {"OneShotTimer", 0, 1, [](Kept& kept) { return keep<OneShotTimer>(kept)->arm(1h, [] {}); }},
    {"DeviceRequestQueue", 0, 1,
     [](Kept& kept) {
         return keep<DeviceRequestQueue>(kept, [](int, std::string, std::string) {}, [] {})->start();
     }},
    {"NetworkAddressWatcher", 0, 1, [](Kept& kept) { return keep<Network::CNetworkAddress>(kept)->startWatcher(); }},
    {"ManualIpDetector", 1, 2,
     [](Kept& kept) {
         auto detector = keep<DetectManualIP>(kept, nullptr);
         detector->initialize();
         return detector->runThread();
     }},
    {"FileSendSearch", 0, 2,
     [](Kept& kept) {
         auto log = keep<QuietNodeLog>(kept);
         auto search = keep<FTKSDPClient>(kept, log.get());
         search->setPort(0);
         return search->start(IPv4Address::toNetworkOrder(loopbackHostAddress()), 0xFFFFFFFFu) >= 0;
     }},
    {"FileSendAnnouncement", 1, 2,
     [](Kept& kept) {
         auto announcement = keep<FTKSDPServer>(kept);
         const std::uint32_t address = loopbackHostAddress();
         announcement->setPort(0);
         announcement->setListenAddress(address);
         announcement->create();
         return announcement->start(address, "Kiosk PC", "kiosk", "http://127.0.0.1:1/u/");
     }},
    {"UploadServer", 0, 1,
     [](Kept& kept) {
         auto log = keep<QuietServerLog>(kept);
         auto server = keep<FTHTTPServer>(kept, log.get(), "shareddirectory");
         server->setListenAddress(loopbackHostAddress());
         return server->start() >= 0 && server->getPort() > 0;
     }},
    {"UploadConnection", 1, 2,
     [](Kept& kept) {
         auto peer = keep<LoopbackTcpPeer>(kept);
         auto log = keep<QuietUploadLog>(kept);
         return keep<FTHTTPClient>(kept, log.get())->connect(peer->hostAddress(), peer->port());
     }},
    {"UploadBody", 2, 3,
     [](Kept& kept) {
         auto peer = keep<LoopbackTcpPeer>(kept);
         auto log = keep<QuietUploadLog>(kept);
         auto client = keep<FTHTTPClient>(kept, log.get());
         const std::vector<unsigned char> body(10, 'x');
         return client->connect(peer->hostAddress(), peer->port())
                && client->sendFile("pc", "/shareddirectory1/", "a.kqzc", "Kiosk", body.data(), body.size());
     }},
};

class ThreadStartFailure : public ::testing::TestWithParam<Place>
{
};

TEST_P(ThreadStartFailure, ThePlaceSaysItCouldNotStartAndStartsLaterWithThreadsToBeHad)
{
    const Place& place = GetParam();
    Kept kept;
    {
        SeededThreadFailures failing(1, place.startsBefore);
        EXPECT_FALSE(place.start(kept)) << "a start without its thread is reported as one";
        EXPECT_EQ(ThreadStartFailures::failed(), 1) << "the seeded failure met the place";
    }
    // What did start ends; nothing waits for the thread that never came.
    while (!kept.empty())
        kept.pop_back();
    EXPECT_TRUE(place.start(kept)) << "with threads to be had it starts";
    while (!kept.empty())
        kept.pop_back();
}

// Every thread of the place runs on the launcher's small stack: a place that
// starts a thread any other way gives it the system's default of 8 MiB.
TEST_P(ThreadStartFailure, EveryThreadOfThePlaceRunsOnTheLaunchersStack)
{
    const Place& place = GetParam();
    Kept kept;
    {
        ThreadStackRecording recording;
        ASSERT_TRUE(place.start(kept));
        const std::vector<std::size_t> stacks = recording.waitFor(std::size_t(place.threads), 10s);
        EXPECT_EQ(stacks.size(), std::size_t(place.threads)) << "threads started";
        for (const std::size_t bytes : stacks)
            EXPECT_EQ(bytes, ThreadStackRecording::grantedFor(Platform::ThreadLauncher::kStackBytes));
    }
    while (!kept.empty())
        kept.pop_back();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, ThreadStartFailure, ::testing::ValuesIn(places),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

} // namespace
