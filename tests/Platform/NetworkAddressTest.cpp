#include "Platform/CNetworkAddress.h"
#include "tests/Support/NetworkNamespace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <net/if.h>

namespace {

using namespace std::chrono_literals;
using Network::AdapterEntry;
using Network::CNetworkAddress;

bool hasEntry(const std::vector<AdapterEntry>& adapters, const AdapterEntry& wanted)
{
    return std::find(adapters.begin(), adapters.end(), wanted) != adapters.end();
}

TEST(NetworkAddress, ListsLoopbackAfterTheEntriesAlreadyThere)
{
    const CNetworkAddress network;
    const AdapterEntry earlier{"1.2.3.4", "255.0.0.0", "", "kept", false};
    std::vector<AdapterEntry> adapters{earlier};
    ASSERT_TRUE(network.enumerateAdapters(adapters));
    ASSERT_GE(adapters.size(), 2u);
    EXPECT_EQ(adapters.front(), earlier);
    EXPECT_TRUE(hasEntry(adapters, AdapterEntry{"127.0.0.1", "255.0.0.0", "00:00:00:00:00:00", "lo", true}));
    for (const AdapterEntry& adapter : adapters)
        EXPECT_EQ(adapter.macAddress.size(), adapter.description == "kept" ? 0u : 17u) << adapter.description;
}

TEST(NetworkAddress, StartsOnceAndStopsAnyNumberOfTimes)
{
    CNetworkAddress network;
    network.stopWatcher();
    EXPECT_TRUE(network.startWatcher());
    EXPECT_FALSE(network.startWatcher()) << "one watcher thread at a time";
    network.stopWatcher();
    network.stopWatcher();
    EXPECT_TRUE(network.startWatcher()) << "a stopped watcher starts again";
    network.stopWatcher();
}

// In a network namespace of its own (which only a privileged test can
// make), an address added to an interface is reported to the callback on
// the watcher thread and then listed.
TEST(NetworkAddress, WatcherReportsAnAddressAddedInItsOwnNamespace)
{
    std::mutex lock;
    std::condition_variable changed;
    int changes = 0;
    std::thread::id callbackThread;
    std::vector<AdapterEntry> adapters;
    bool reported = false;
    const std::string skipReason = NetworkNamespace::runIsolated([&] {
        CNetworkAddress network;
        network.setChangeCallback([&] {
            std::lock_guard<std::mutex> guard(lock);
            ++changes;
            callbackThread = std::this_thread::get_id();
            changed.notify_all();
        });
        network.setChangeCallback(nullptr); // an empty callback keeps the stored one
        EXPECT_TRUE(network.startWatcher());
        EXPECT_TRUE(NetworkNamespace::addLoopbackAddress("10.77.0.1", "255.255.255.0"));
        {
            std::unique_lock<std::mutex> guard(lock);
            reported = changed.wait_for(guard, 5s, [&] { return changes > 0; });
        }
        network.enumerateAdapters(adapters);
        network.stopWatcher();
        network.clearChangeCallback();
    });
    if (!skipReason.empty())
        GTEST_SKIP() << skipReason;
    EXPECT_TRUE(reported);
    EXPECT_NE(callbackThread, std::thread::id());
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(hasEntry(adapters, AdapterEntry{"10.77.0.1", "255.255.255.0", "00:00:00:00:00:00", "lo", true}));
}

// A change of a link's flags that leaves every address as it was.
struct LinkFlagCase
{
    const char* name;
    short setBefore; // flags set before the watcher starts
    short set;
    short clear;
    bool capture; // a packet socket asks for promiscuous mode, as a packet capture does
};

class LinkFlagTest : public ::testing::TestWithParam<LinkFlagCase>
{
};

// The kernel announces the change as a link message, which the watcher does
// not hear: only the IPv4 address table is watched, and a report restarts
// device communication. Once the watcher's socket holds nothing more and
// the watcher is stopped, any report it would make has been made.
TEST_P(LinkFlagTest, IsNotReportedAsAnAddressChange)
{
    const LinkFlagCase& c = GetParam();
    std::atomic<int> changes{0};
    const std::string skipReason = NetworkNamespace::runIsolated([&] {
        ASSERT_TRUE(NetworkNamespace::addLoopbackAddress("10.77.0.1", "255.255.255.0"));
        ASSERT_TRUE(NetworkNamespace::changeLinkFlags("lo", c.setBefore, 0));
        NetworkNamespace::LinkMessageProbe probe;
        CNetworkAddress network;
        network.setChangeCallback([&] { ++changes; });
        ASSERT_TRUE(network.startWatcher());

        std::optional<NetworkNamespace::CaptureMembership> capture;
        if (c.capture) {
            capture.emplace("lo");
            EXPECT_TRUE(capture->joined()) << std::strerror(errno);
        } else {
            EXPECT_TRUE(NetworkNamespace::changeLinkFlags("lo", c.set, c.clear));
        }
        EXPECT_TRUE(probe.receivedLinkMessage(5s)) << "the kernel announced the link change";
        EXPECT_TRUE(NetworkNamespace::routeSocketsDrained(probe.port(), 5s));
        network.stopWatcher();
    });
    if (!skipReason.empty())
        GTEST_SKIP() << skipReason;
    EXPECT_EQ(changes, 0);
}

// name, flags set before the watcher starts, flags set, flags cleared, capture
INSTANTIATE_TEST_SUITE_P(
    Changes, LinkFlagTest,
    ::testing::Values(LinkFlagCase{"PromiscuousOn", 0, IFF_PROMISC, 0, false},
                      LinkFlagCase{"PromiscuousOff", IFF_PROMISC, 0, IFF_PROMISC, false},
                      LinkFlagCase{"AllMulticastOn", 0, IFF_ALLMULTI, 0, false},
                      LinkFlagCase{"PacketCapture", 0, 0, 0, true}),
    [](const ::testing::TestParamInfo<LinkFlagCase>& info) { return std::string(info.param.name); });

} // namespace
