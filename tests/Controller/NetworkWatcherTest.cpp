#include "Platform/CNetworkAddress.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/NetworkNamespace.h"
#include "tests/Support/RandomLoopback.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QEventLoop>

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;

// Retries communication on a report of the watcher, as the control area does.
class RetryingObserver : public GlobalRecorder
{
public:
    explicit RetryingObserver(QZCController& controller)
        : m_controller(controller)
    {
    }
    void retryConnectionNetwork() override
    {
        GlobalRecorder::retryConnectionNetwork();
        m_controller.retryConnection();
    }

private:
    QZCController& m_controller;
};

// A packet capture puts a link into promiscuous mode and changes no address:
// the kiosk's connection to its device stays as it was. An address added
// beside the project's still restarts communication, once. All of it runs
// in a network namespace of the test's own, with the real watcher.
TEST(NetworkWatcher, LinkFlagChangeLeavesEveryConnectionOpen)
{
    const std::string skipReason = NetworkNamespace::runIsolated([] {
        ASSERT_TRUE(NetworkNamespace::changeLinkFlags("lo", IFF_UP, 0));
        QEventLoop events; // gives this thread the dispatcher of the controller's queued calls
        const std::string address = randomLoopbackAddress();
        const std::uint32_t deviceId = hostOrderAddress(address);
        devsim::SimulatorOptions options;
        options.address = address;
        options.productName = "DZM-16";
        devsim::DeviceSimulator simulator(options);
        ASSERT_TRUE(simulator.start()) << simulator.lastError();

        Rig rig;
        QZCController& controller = *rig.controller;
        auto network = std::make_unique<Network::CNetworkAddress>();
        Network::CNetworkAddress& watcher = *network;
        controller.setNetworkAddress(std::move(network));
        controller.setDeviceSpec(loadSpec());
        controller.replaceProject(loopbackProject({{deviceId, "DZM-16"}}), "/tmp/watched.kqzc", 1);
        RetryingObserver global(controller);
        DiscoveryRecorder discovery;
        discovery.onLost = [&](std::uint32_t id) { controller.removeLostDevice(id); };
        controller.addGlobalObserver(&global);
        controller.addDiscoveryObserver(&discovery);
        controller.setMode(3); // starts the watcher
        controller.startCommunication();
        const std::string found = "found " + std::to_string(deviceId) + " DZM-16";
        const std::string lost = "lost " + std::to_string(deviceId) + " DZM-16";
        ASSERT_TRUE(waitUntil([&] { return discovery.log.count(found) == 1; }));

        {
            NetworkNamespace::LinkMessageProbe probe;
            NetworkNamespace::CaptureMembership capture("lo");
            ASSERT_TRUE(capture.joined());
            EXPECT_TRUE(probe.receivedLinkMessage(5s));
            EXPECT_TRUE(NetworkNamespace::routeSocketsDrained(probe.port(), 5s));
        }
        // Whatever the watcher reported has been handed to this thread once
        // it has stopped.
        watcher.stopWatcher();
        QCoreApplication::processEvents();
        EXPECT_EQ(global.log.count("retryConnectionNetwork"), 0u);
        EXPECT_EQ(discovery.log.count(lost), 0u);
        EXPECT_TRUE(controller.isDeviceConnected(deviceId));

        // One change of the address table, made in one step: the watcher
        // reports each change it reads, so a change made in two steps (an
        // address, then its mask) could be reported twice.
        ASSERT_TRUE(watcher.startWatcher());
        ASSERT_TRUE(NetworkNamespace::addLoopbackAddressAtOnce("10.77.0.1", 24, "lo:1"));
        EXPECT_TRUE(waitUntil([&] { return global.log.count("retryConnectionNetwork") == 1; }));
        EXPECT_TRUE(NetworkNamespace::routeSocketsDrained(0, 5s));
        watcher.stopWatcher();
        QCoreApplication::processEvents();
        EXPECT_EQ(global.log.count("retryConnectionNetwork"), 1u) << "one change, one retry";
        EXPECT_EQ(discovery.log.count(lost), 1u) << "the retry closed the connection";
        EXPECT_TRUE(waitUntil([&] { return discovery.log.count(found) == 2; })) << "and opened it again";

        controller.setMode(1);
        controller.removeGlobalObserver(&global);
        controller.removeDiscoveryObserver(&discovery);
    });
    if (!skipReason.empty())
        GTEST_SKIP() << skipReason;
}

} // namespace
