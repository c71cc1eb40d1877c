// A device's sending side: requests handed over are sent in order on its own
// thread, whatever that thread is waiting for; what waits behind a stalled
// send is bounded; stop lets the send in progress end and refuses more.
#include "Controller/Communications/Device/DeviceRequestQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::DeviceRequestQueue;

// A send operation that notes each request and its thread, and that the
// test can hold up as a device that stopped reading holds up a send.
class HeldSend
{
public:
    void operator()(int type, std::string address, std::string value)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_sent.push_back(std::to_string(type) + " " + address + " " + std::to_string(value.size()));
        m_threads.push_back(std::this_thread::get_id());
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_held; });
    }
    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    // Waits until `count` requests reached the send; the patience is only a
    // safety net.
    bool waitForSent(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_sent.size() >= count; });
    }
    std::vector<std::string> sent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    std::vector<std::thread::id> threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    std::vector<std::string> m_sent;
    std::vector<std::thread::id> m_threads;
};

TEST(DeviceRequestQueue, SendsInOrderOnItsOwnThreadWhileTheCallerGoesOn)
{
    HeldSend send;
    DeviceRequestQueue queue([&send](int type, std::string address, std::string value) {
        send(type, std::move(address), std::move(value));
    });
    send.hold();
    ASSERT_TRUE(queue.push(0, "A", "1"));
    ASSERT_TRUE(send.waitForSent(1)) << "the first send is under way and held";
    // The caller hands over more while the first send waits.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(queue.push(i, "A" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'v')));
    EXPECT_EQ(send.sent().size(), 1u) << "nothing overtakes the held send";
    send.release();
    ASSERT_TRUE(send.waitForSent(4));
    EXPECT_EQ(send.sent(), (std::vector<std::string>{"0 A 1", "1 A1 1", "2 A2 2", "3 A3 3"}));
    for (const std::thread::id thread : send.threads())
        EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(DeviceRequestQueue, BoundsWhatWaitsBehindAStalledSend)
{
    HeldSend send;
    DeviceRequestQueue queue([&send](int type, std::string address, std::string value) {
        send(type, std::move(address), std::move(value));
    });
    send.hold();
    ASSERT_TRUE(queue.push(0, "held", ""));
    ASSERT_TRUE(send.waitForSent(1));
    const std::size_t quarter = DeviceRequestQueue::kMaxWaitingBytes / 4;
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(queue.push(i, "A", std::string(quarter - 1, 'v'))) << i;
    EXPECT_FALSE(queue.push(5, "B", std::string(8, 'v'))) << "beyond the bound";
    EXPECT_TRUE(queue.push(6, "", "")) << "what takes no room still fits";
    send.release();
    ASSERT_TRUE(send.waitForSent(6));
    EXPECT_TRUE(queue.push(7, "after", "the waiting requests went")) << "room again";
    ASSERT_TRUE(send.waitForSent(7));
    const std::vector<std::string> sent = send.sent();
    EXPECT_EQ(sent[5], "6  0");
    EXPECT_EQ(sent[6], "7 after 25");
}

TEST(DeviceRequestQueue, StopWaitsForTheSendInProgressAndRefusesMore)
{
    HeldSend send;
    DeviceRequestQueue queue([&send](int type, std::string address, std::string value) {
        send(type, std::move(address), std::move(value));
    });
    send.hold();
    ASSERT_TRUE(queue.push(0, "held", ""));
    ASSERT_TRUE(send.waitForSent(1));
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        queue.stop();
        stopped = true;
    });
    // As a device's terminate does once it has shut its socket down, which
    // ends the send in progress.
    EXPECT_FALSE(stopped) << "stop returned while the send was still under way";
    send.release();
    stopper.join();
    EXPECT_FALSE(queue.push(1, "late", ""));
    EXPECT_EQ(send.sent(), std::vector<std::string>{"0 held 0"});
    queue.stop();
}

} // namespace
