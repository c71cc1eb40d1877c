// Touches to a device that stopped reading: the GUI thread hands each one to
// the device's sending side and goes on with its events while the sending
// side waits for the device; the device gets every request, whole and in
// order, once it reads again.
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Controller/KioskFixture.h"
#include "tests/Support/DazPeer.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace ControllerTest;

const char* const kModel = "DZM-16";
// A set request as the controller hands it to the device.
constexpr int kSetValue = 0;

std::string addressOf(int index)
{
    return "MIXER:Current/InCh/Fader/Level " + std::to_string(index) + " 0";
}

// A gate the GUI thread opens for the peer's reader.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True when opened within `patience`.
    bool waitOpen(std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, patience, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// The peer has a small receive buffer and reads nothing after the opening
// exchange until the GUI thread has run an event queued after the touches.
// The touches carry far more than the socket buffers on both sides can hold
// (at most a few megabytes), so at least one of their sends cannot complete
// before the peer reads. A send on the GUI thread would hold the event back
// until the peer gave up waiting and read anyway.
TEST(StalledDevice, TouchesReturnAndTheEventLoopRunsWhileTheSendWaitsForTheDevice)
{
    DazPeer peer(4096);
    const std::uint32_t id = peer.hostAddress();
    TRLN_Communications::ProtocolTimeouts timeouts;
    // The sending side waits for the device for as long as the test needs
    // (the protocol's limit of 1 s, on a busy machine, could end the
    // connection before the peer reads).
    timeouts.send = 40s;
    timeouts.silence = 10min;
    ParamRecorder observer;
    Kiosk kiosk({{id, kModel}}, timeouts);
    QZCController& controller = kiosk.controller;
    kiosk.observe(id, observer);
    kiosk.start();
    ASSERT_TRUE(peer.accept());
    peer.answerOpening(-1, kModel);
    ASSERT_TRUE(observer.log.waitFor("online"));
    ASSERT_TRUE(waitUntil([&] { return controller.isDeviceConnected(id); }));

    // 10 MiB in all, each touch a line the link takes.
    constexpr int kTouches = 320;
    const std::string value(32 * 1024, 'v');
    const std::string lastTouch = "set " + addressOf(kTouches - 1) + " " + value + "\n";
    Gate gate;
    bool openedByTheEvent = false;
    std::string received;
    std::thread reader([&] {
        // The deadlines only let a failing run end.
        openedByTheEvent = gate.waitOpen(30s);
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (received.find(lastTouch) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            received += peer.receiveAll(100ms);
    });

    for (int i = 0; i < kTouches; ++i)
        controller.sendDeviceRequest(id, kSetValue, addressOf(i), value);
    bool eventRan = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            eventRan = true;
            gate.open();
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(waitUntil([&] { return eventRan; }, 60s));
    reader.join();

    EXPECT_TRUE(openedByTheEvent) << "the event ran only after the device had read";
    // Every touch reached the device whole and in order; the requests the
    // controller sends on its own on connecting and the keep-alives may come
    // between them.
    int touch = 0;
    for (std::size_t at = 0; at < received.size();) {
        std::size_t end = received.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "a request cut short after touch " << touch;
        const std::string_view line(received.data() + at, end - at);
        if (line.substr(0, 4) == "set ") {
            ASSERT_LT(touch, kTouches);
            ASSERT_EQ(line, "set " + addressOf(touch) + " " + value) << "touch " << touch;
            ++touch;
        }
        at = end + 1;
    }
    EXPECT_EQ(touch, kTouches);
    EXPECT_TRUE(controller.isDeviceConnected(id)) << "a device that reads again is not lost";
}

} // namespace
