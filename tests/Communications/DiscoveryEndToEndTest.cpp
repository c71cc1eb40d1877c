/*
 * Runs the real device manager against a simulated device on loopback, from discovery through
 * connection, loss and rediscovery. The manager reports to an event log, whose counters are shared
 * under a mutex, while the test thread waits on them before each next step. The counts only grow,
 * so the second connection is awaited as a total of two.
 */
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/Manager/DeviceManagerForControl.h"
#include "Controller/Communications/Manager/IDeviceManagerDelegate.h"
#include "Controller/Communications/Discovery/ModelData.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace TRLN_Communications;

// Counts the connected and lost reports per device.
class EventLog : public IDeviceManagerDelegate
{
public:
    void onDeviceManagerEvent(ReceiveData* data) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (data->kind == ReceiveData::Connected)
            ++m_connected;
        else if (data->kind == ReceiveData::Disconnected)
            ++m_lost;
        m_lastDevice = data->deviceId;
        // Each report wakes the waiters, which then check their own count again.
        m_changed.notify_all();
    }
    bool waitForConnected(int count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked before sleeping, so a report that came before this call is not
        // missed.
        return m_changed.wait_for(lock, timeout, [&] { return m_connected >= count; });
    }
    bool waitForLost(int count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_lost >= count; });
    }
    std::uint32_t lastDevice()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastDevice;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_connected = 0;
    int m_lost = 0;
    std::uint32_t m_lastDevice = 0;
};

// The product name and unit id must match the project device registered in the test, which is also
// addressed as 5.
devsim::SimulatorOptions sdpDevice(const std::string& address)
{
    devsim::SimulatorOptions options;
    options.address = address;
    options.productName = "DZM-16";
    options.sdp = true;
    options.sdpUnitId = 5;
    return options;
}

// A project device found by the SDP broadcast on loopback is connected; when
// it goes away it is reported lost, and it is found and connected again when
// it comes back.
TEST(FixedPortDiscovery, AProjectDeviceIsFoundConnectedLostAndFoundAgain)
{
    const std::string address = randomLoopbackAddress();
    auto simulator = std::make_unique<devsim::DeviceSimulator>(sdpDevice(address));
    ASSERT_TRUE(simulator->start()) << simulator->lastError();

    DataManager registry;
    const DeviceData project("DZM-16", 5, false);
    ASSERT_TRUE(registry.addDeviceData(&project));
    EventLog events;
    DeviceManagerForControl manager(&events, registry);
    manager.setModelTable({ModelData("DZM-16", 3, 0, "DZM-16", "DZM-16", false)});
    manager.initialize({htonl(0x7F000001u)}, {htonl(0xFF000000u)});
    manager.allResume();

    ASSERT_TRUE(events.waitForConnected(1, 15s));
    EXPECT_EQ(events.lastDevice(), 5u);
    EXPECT_TRUE(manager.sendMessage(5, 0, "MIXER:Current/InCh/Fader/Level 0 0", "-1000"));
    EXPECT_TRUE(simulator->waitForLine("set MIXER:Current/InCh/Fader/Level 0 0 -1000", 5s));

    simulator->stop();
    ASSERT_TRUE(events.waitForLost(1, 15s));
    // The loss is handed back to the manager before the device returns.
    manager.deviceDisconnected(5);
    // The new simulator is built before the old object is destroyed, but the old one is already
    // stopped and no longer listens on the address.
    simulator = std::make_unique<devsim::DeviceSimulator>(sdpDevice(address));
    ASSERT_TRUE(simulator->start()) << simulator->lastError();
    EXPECT_TRUE(events.waitForConnected(2, 15s)) << "found again by the next probe";
    manager.terminate(true);
}

} // namespace
