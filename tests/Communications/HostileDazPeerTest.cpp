// A DAZ device against peers that misbehave: one that stops reading, one
// that leaves out an opening reply, and a delegate that checks the device's
// communication lock is free whenever it is called.
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/RecordingDeviceDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::ProtocolTimeouts;

constexpr std::uint32_t kDeviceId = 0x10002u;
// How long the transport lets one send take.
constexpr auto kSendLimit = 1s;

using Record = RecordingDeviceDelegate::Record;

// Whether a second loss report comes within `wait`.
bool reportedLostTwice(RecordingDeviceDelegate& delegate, std::chrono::milliseconds wait)
{
    return delegate.waitFor([](const std::vector<Record>& records) {
        int lost = 0;
        for (const Record& r : records)
            lost += r.kind == ReceiveData::Disconnected;
        return lost > 1;
    }, wait);
}

// A device connected to the peer, which has answered its opening exchange.
std::unique_ptr<DAZDevice> connectedDevice(DazPeer& peer, RecordingDeviceDelegate& delegate)
{
    auto device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), kDeviceId, "DZM-16", "DZM-16", false);
    EXPECT_TRUE(device->initialize());
    EXPECT_TRUE(peer.accept());
    device->start();
    peer.answerOpening();
    EXPECT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));
    return device;
}

// ---------------------------------------------------------------------------
// A peer that stops reading

std::string setLine(int index, const std::string& value)
{
    return "set MIXER:Current/InCh/Fader/Level " + std::to_string(index) + " 0 " + value + "\n";
}

TEST(HostileDazPeer, AStalledSendClosesTheConnectionAndReportsTheDeviceLostOnce)
{
    DazPeer peer(4096);
    RecordingDeviceDelegate delegate;
    auto device = connectedDevice(peer, delegate);
    peer.receiveAll(200ms); // the opening lines and the first keep-alive

    // Large commands (each a line the link takes) fill the socket buffers
    // within a few megabytes; the send that then finds no room for its whole
    // limit gives up.
    const std::string value(32 * 1024, 'v');
    const auto send = [&](int index) {
        const auto begin = std::chrono::steady_clock::now();
        device->sendRequest(DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level " + std::to_string(index) + " 0",
                            value);
        return std::chrono::steady_clock::now() - begin;
    };
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    int sent = 0;
    std::chrono::steady_clock::duration longest{};
    while (delegate.count(ReceiveData::Disconnected) == 0 && longest < kSendLimit
           && std::chrono::steady_clock::now() < deadline)
        longest = std::max(longest, send(sent++));
    // The peer reads again, and more commands follow the one that stalled.
    std::string received;
    std::thread reader([&] { received = peer.receiveAll(); });
    for (int more = 0; more < 5; ++more)
        send(sent++);
    device->sendRequest(DAZDevice::RefreshMeters, "", "");
    reader.join();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 5s));

    // What reached the peer is whole commands in order, at most followed by
    // the head of the one that stalled; nothing was written after it. A
    // keep-alive is a bare line or, once the peer's last answer is old, the
    // run-mode question.
    std::size_t at = 0;
    int index = 0;
    for (std::size_t newline = received.find('\n'); newline != std::string::npos; newline = received.find('\n', at)) {
        const bool keepAlive =
            newline == at || received.compare(at, newline + 1 - at, DAZDevice::statusQuestion) == 0;
        if (!keepAlive) {
            ASSERT_EQ(received.compare(at, newline + 1 - at, setLine(index++, value)), 0) << "command " << index;
        }
        at = newline + 1;
    }
    const std::string tail = received.substr(at);
    EXPECT_EQ(setLine(index, value).compare(0, tail.size(), tail), 0) << "the tail is the head of one command";
    EXPECT_LT(index, sent - 5);
    EXPECT_FALSE(reportedLostTwice(delegate, 500ms));
    device.reset();
    EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 1);
}

// ---------------------------------------------------------------------------
// A peer that leaves out an opening reply

TEST(HostileDazPeer, AFailedOpeningExchangeIsReportedLostOncePerConnection)
{
    DazPeer peer;
    RecordingDeviceDelegate delegate;
    const auto device =
        std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), kDeviceId, "DZM-16", "DZM-16", false);
    ProtocolTimeouts timeouts;
    timeouts.opening = 300ms; // the protocol's 4 s, shortened
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    peer.answerOpening(4); // no reply to "scpmode valuetype"
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 8s)) << "the opening time-out";

    // The receive side fails too once the peer goes; that is the same loss.
    peer.closeConnection();
    EXPECT_FALSE(reportedLostTwice(delegate, 1s));
    EXPECT_EQ(delegate.count(ReceiveData::Connected), 0);
}

// ---------------------------------------------------------------------------
// The delegate is never called under the communication lock

// On every record, asks another thread to take the device's communication
// lock (through a call that needs it) and notes when that thread cannot get
// it while the record is being handed over.
class LockProbingDelegate : public RecordingDeviceDelegate
{
public:
    void watch(DAZDevice* device) { m_device = device; }

    void messageReceived(ReceiveData* data) override
    {
        if (DAZDevice* device = m_device.load()) {
            auto probe = std::async(std::launch::async, [device] { device->meterAddresses(); });
            const bool held = probe.wait_for(300ms) != std::future_status::ready;
            std::lock_guard<std::mutex> lock(m_probesLock);
            if (held)
                m_heldFor.push_back(data->kind);
            m_probes.push_back(std::move(probe)); // joined later: waiting here could never end
        }
        RecordingDeviceDelegate::messageReceived(data);
    }

    // Stops probing and waits for the probes; before the device goes.
    void finish()
    {
        m_device = nullptr;
        std::lock_guard<std::mutex> lock(m_probesLock);
        m_probes.clear();
    }

    std::vector<std::int32_t> kindsReportedUnderTheLock()
    {
        std::lock_guard<std::mutex> lock(m_probesLock);
        return m_heldFor;
    }

private:
    std::atomic<DAZDevice*> m_device{nullptr};
    std::mutex m_probesLock;
    std::vector<std::future<void>> m_probes;
    std::vector<std::int32_t> m_heldFor;
};

TEST(HostileDazPeer, TheDelegateIsNeverCalledUnderTheCommunicationLock)
{
    DazPeer peer;
    LockProbingDelegate delegate;
    auto device = connectedDevice(peer, delegate);
    delegate.watch(device.get());

    peer.send("NOTIFY sscurrent 5\n");
    peer.send("NOTIFY sscurrent_ex MIXER:Lib/Scene 3\n");
    peer.send("NOTIFY sscurrentt_ex MIXER:Lib/Scene \"07\"\n");
    ASSERT_TRUE(delegate.waitFor([](const std::vector<Record>& records) { return records.size() >= 4; }, 5s));
    device->sendRequest(DAZDevice::PresetQuery, "GET_PRESET_WITHOUT_SEND", "");
    device->sendRequest(DAZDevice::SceneQuery, "GET_SNAPSHOT_WITHOUT_SEND", "");
    peer.closeConnection();
    EXPECT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 5s));
    device->terminate();
    delegate.finish();

    EXPECT_EQ(delegate.count(ReceiveData::PresetReport), 2);
    EXPECT_EQ(delegate.count(ReceiveData::SceneReport), 3);
    EXPECT_TRUE(delegate.kindsReportedUnderTheLock().empty())
        << "first kind reported under the lock: " << delegate.kindsReportedUnderTheLock().front();
}

} // namespace
