#include "Platform/CNetworkAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Adds an IPv4 address to the loopback interface of the calling thread's
// network namespace and brings the interface up.
bool addLoopbackAddress(const char* address, const char* mask)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const auto set = [&](unsigned long command, const char* text) {
        auto* field = reinterpret_cast<sockaddr_in*>(command == SIOCSIFADDR ? &request.ifr_addr : &request.ifr_netmask);
        field->sin_family = AF_INET;
        ::inet_pton(AF_INET, text, &field->sin_addr);
        return ::ioctl(socket, command, &request) == 0;
    };
    bool done = set(SIOCSIFADDR, address) && set(SIOCSIFNETMASK, mask) && ::ioctl(socket, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    done = done && ::ioctl(socket, SIOCSIFFLAGS, &request) == 0;
    ::close(socket);
    return done;
}

// In a network namespace of its own (which only a privileged test can
// make), an address added to an interface is reported to the callback on
// the watcher thread and then listed.
TEST(NetworkAddress, WatcherReportsAnAddressAddedInItsOwnNamespace)
{
    std::string skipReason;
    std::mutex lock;
    std::condition_variable changed;
    int changes = 0;
    std::thread::id callbackThread;
    std::vector<AdapterEntry> adapters;
    bool reported = false;
    std::thread isolated([&] {
        // Only this thread (and the watcher it starts) enters the namespace.
        if (::unshare(CLONE_NEWNET) != 0) {
            skipReason = std::string("cannot create a network namespace (") + std::strerror(errno)
                         + "); needs CAP_SYS_ADMIN";
            return;
        }
        CNetworkAddress network;
        network.setChangeCallback([&] {
            std::lock_guard<std::mutex> guard(lock);
            ++changes;
            callbackThread = std::this_thread::get_id();
            changed.notify_all();
        });
        network.setChangeCallback(nullptr); // an empty callback keeps the stored one
        EXPECT_TRUE(network.startWatcher());
        EXPECT_TRUE(addLoopbackAddress("10.77.0.1", "255.255.255.0"));
        {
            std::unique_lock<std::mutex> guard(lock);
            reported = changed.wait_for(guard, 5s, [&] { return changes > 0; });
        }
        network.enumerateAdapters(adapters);
        network.stopWatcher();
        network.clearChangeCallback();
    });
    isolated.join();
    if (!skipReason.empty())
        GTEST_SKIP() << skipReason;
    EXPECT_TRUE(reported);
    EXPECT_NE(callbackThread, std::thread::id());
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(hasEntry(adapters, AdapterEntry{"10.77.0.1", "255.255.255.0", "00:00:00:00:00:00", "lo", true}));
}

} // namespace
