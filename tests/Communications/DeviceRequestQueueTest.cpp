// A device's sending side: requests handed over are sent in order on its own
// thread, whatever that thread is waiting for; behind a stalled send a newer
// value replaces the waiting one for its parameter and every action waits;
// what waits is counted as the memory it takes, and a flood beyond the bound
// is reported to the owner, never dropped without a word; stop lets the send
// in progress end and refuses more.
#include "Controller/Communications/Device/DeviceRequestQueue.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::DeviceRequestQueue;
using TRLN_Communications::RequestRole;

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

// A queue whose sends go to a HeldSend, with its overflow reports counted.
struct HeldQueue
{
    HeldQueue()
        : queue([this](int type, std::string address, std::string value) {
                    send(type, std::move(address), std::move(value));
                },
                [this] {
                    std::lock_guard<std::mutex> lock(mutex);
                    ++overflows;
                    changed.notify_all();
                })
    {
    }
    // A test that ends early must not leave the queue's thread held.
    ~HeldQueue()
    {
        send.release();
        queue.stop();
    }

    // Holds the send up on a first request, as a device that stopped
    // reading holds up the send in progress.
    void stall()
    {
        send.hold();
        ASSERT_TRUE(queue.push(RequestRole::Action, 9, "held", ""));
        ASSERT_TRUE(send.waitForSent(1));
    }

    bool waitForOverflow()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 10s, [this] { return overflows > 0; });
    }

    int overflowCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return overflows;
    }

    HeldSend send;
    std::mutex mutex;
    std::condition_variable changed;
    int overflows = 0;
    DeviceRequestQueue queue; // last: stopped before the rest goes
};

TEST(DeviceRequestQueue, SendsInOrderOnItsOwnThreadWhileTheCallerGoesOn)
{
    HeldQueue held;
    held.send.hold();
    ASSERT_TRUE(held.queue.push(RequestRole::Action, 0, "A", "1"));
    ASSERT_TRUE(held.send.waitForSent(1)) << "the first send is under way and held";
    // The caller hands over more while the first send waits.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(held.queue.push(RequestRole::Action, i, "A" + std::to_string(i),
                                    std::string(static_cast<std::size_t>(i), 'v')));
    EXPECT_EQ(held.send.sent().size(), 1u) << "nothing overtakes the held send";
    held.send.release();
    ASSERT_TRUE(held.send.waitForSent(4));
    EXPECT_EQ(held.send.sent(), (std::vector<std::string>{"0 A 1", "1 A1 1", "2 A2 2", "3 A3 3"}));
    for (const std::thread::id thread : held.send.threads())
        EXPECT_NE(thread, std::this_thread::get_id());
}

// Behind a stalled send: what goes out once it ends is the requests in the
// order they were made, less the values a newer value for the same
// parameter replaced.
struct WaitingCase
{
    const char* name;
    std::vector<std::pair<RequestRole, std::string>> pushed; // role, "address=value"
    std::vector<std::string> sent;                           // "address=value" after the held request
};

class DeviceRequestQueueWaiting : public ::testing::TestWithParam<WaitingCase>
{
};

TEST_P(DeviceRequestQueueWaiting, SendsTheLatestValueOfEachParameterAndEveryAction)
{
    const WaitingCase& c = GetParam();
    std::vector<std::string> sent;
    std::mutex mutex;
    HeldSend gate;
    DeviceRequestQueue queue(
        [&](int, std::string address, std::string value) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                sent.push_back(address + "=" + value);
            }
            gate(0, std::string(), std::string());
        },
        {});
    gate.hold();
    ASSERT_TRUE(queue.push(RequestRole::Value, 0, "held", "0"));
    ASSERT_TRUE(gate.waitForSent(1));
    for (const auto& [role, request] : c.pushed) {
        const std::size_t equals = request.find('=');
        EXPECT_TRUE(queue.push(role, 0, request.substr(0, equals), request.substr(equals + 1))) << request;
    }
    gate.release();
    ASSERT_TRUE(gate.waitForSent(1 + c.sent.size()));
    std::vector<std::string> expected{"held=0"};
    expected.insert(expected.end(), c.sent.begin(), c.sent.end());
    queue.stop();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(sent, expected);
}

constexpr RequestRole V = RequestRole::Value;
constexpr RequestRole A = RequestRole::Action;

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceRequestQueueWaiting,
    ::testing::Values(
        WaitingCase{"LatestValueWinsAndWaitsWhereItWasMade",
                    {{V, "a=1"}, {V, "b=1"}, {V, "a=2"}, {V, "c=1"}, {V, "b=2"}, {V, "a=3"}},
                    {"c=1", "b=2", "a=3"}},
        WaitingCase{"RoundRobinValuesArriveInParameterOrder",
                    {{V, "p0=1"}, {V, "p1=1"}, {V, "p2=1"}, {V, "p0=2"}, {V, "p1=2"}, {V, "p2=2"}},
                    {"p0=2", "p1=2", "p2=2"}},
        WaitingCase{"EveryActionIsKeptInOrderAroundTheValues",
                    {{A, "key=next"}, {V, "a=1"}, {A, "key=next"}, {V, "a=2"}, {A, "dial=5"}, {A, "dial=5"}},
                    {"key=next", "key=next", "a=2", "dial=5", "dial=5"}},
        WaitingCase{"AnActionOnTheParameterIsNoValueOfIt",
                    {{V, "a=1"}, {A, "a=toggle"}, {V, "a=2"}},
                    {"a=toggle", "a=2"}},
        WaitingCase{"AValueSentAlreadyIsNotReplaced", {{V, "held=1"}, {V, "held=2"}}, {"held=2"}}),
    [](const ::testing::TestParamInfo<WaitingCase>& info) { return std::string(info.param.name); });

// The heap the waiting requests take, by the allocator's own count; 0 where
// the allocator does not keep glibc's (a sanitizer's).
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

TEST(DeviceRequestQueue, CountsWhatEachWaitingRequestReallyTakes)
{
    HeldQueue held;
    held.stall();
    const std::size_t before = heapInUse();
    constexpr int kEach = 20000;
    for (int i = 0; i < kEach; ++i) {
        ASSERT_TRUE(held.queue.push(RequestRole::Action, 1, "", ""));
        ASSERT_TRUE(held.queue.push(RequestRole::Value, 0, "MIXER:Current/InCh/Fader/Level " + std::to_string(i) + " 0",
                                    std::to_string(i)));
        ASSERT_TRUE(held.queue.push(RequestRole::Action, 4, "preset", std::string(100, 'v')));
    }
    const std::size_t after = heapInUse();
    if (after == before)
        GTEST_SKIP() << "the allocator keeps no count of its own";
    const std::size_t counted = held.queue.waitingBytes();
    const std::size_t real = after - before;
    EXPECT_LE(real, counted) << "the count leaves out memory the requests take";
    EXPECT_GE(real, counted - counted / 20) << "the count is far above what the requests take";
}

TEST(DeviceRequestQueue, AFloodBeyondTheBoundIsReportedOnceAfterTheSendInProgress)
{
    HeldQueue held;
    held.stall();
    // Every entry takes at least the allocator's smallest block (32 bytes),
    // so this many empty requests are always beyond the bound.
    const std::size_t enough = DeviceRequestQueue::kMaxWaitingBytes / 32;
    std::size_t accepted = 0;
    std::size_t most = 0;
    while (accepted < enough && held.queue.push(RequestRole::Action, 2, "", "")) {
        ++accepted;
        if (accepted % 1024 == 0)
            most = std::max(most, held.queue.waitingBytes());
    }
    ASSERT_LT(accepted, enough) << "empty requests are never refused";
    EXPECT_LE(most, DeviceRequestQueue::kMaxWaitingBytes);
    EXPECT_EQ(held.queue.waitingBytes(), 0u) << "what waited is dropped at once";
    EXPECT_FALSE(held.queue.push(RequestRole::Value, 0, "a", "1")) << "nothing goes out as it was made any more";
    EXPECT_EQ(held.overflowCount(), 0) << "reported on the queue's thread, once the send in progress ends";

    held.send.release();
    ASSERT_TRUE(held.waitForOverflow());
    EXPECT_FALSE(held.queue.push(RequestRole::Action, 2, "", ""));
    held.queue.stop();
    EXPECT_EQ(held.overflowCount(), 1);
    EXPECT_EQ(held.send.sent(), std::vector<std::string>{"9 held 0"});
}

TEST(DeviceRequestQueue, StopWaitsForTheSendInProgressAndRefusesMore)
{
    HeldQueue held;
    held.stall();
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        held.queue.stop();
        stopped = true;
    });
    // As a device's terminate does once it has shut its socket down, which
    // ends the send in progress.
    EXPECT_FALSE(stopped) << "stop returned while the send was still under way";
    held.send.release();
    stopper.join();
    EXPECT_FALSE(held.queue.push(RequestRole::Action, 1, "late", ""));
    EXPECT_EQ(held.send.sent(), std::vector<std::string>{"9 held 0"});
    EXPECT_EQ(held.overflowCount(), 0);
    held.queue.stop();
}

} // namespace
