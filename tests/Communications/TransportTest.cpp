#include "Controller/Communications/DAZ/DAZCommunication.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/Transport/KeepAliveClock.h"
#include "Controller/Communications/DAZ/IDazCommDelegate.h"
#include "Controller/Communications/Transport/IThreadManagerDelegate.h"
#include "Controller/Communications/Transport/TCPCommunication.h"
#include "Controller/Communications/Transport/ThreadManager.h"
#include "Controller/Communications/Transport/UDPCommunication.h"
#include "Platform/IPv4Address.h"
#include "Platform/RandomSource.h"
#include "Platform/SocketAddress.h"
#include "tests/Support/BlockedThreadProbe.h"
#include "tests/Support/LoopbackTcpPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <future>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace TRLN_Communications;
using namespace std::chrono_literals;
using Platform::SocketAddress;

namespace {

// 127.x.y.z with x, y, z in 1..254, new for every peer, so that parallel
// test processes never share an address.
std::uint32_t randomLoopbackAddress()
{
    const auto part = [] { return Platform::RandomSource::below(254) + 1; };
    return (127u << 24) | (part() << 16) | (part() << 8) | part();
}

// Polls a condition until it holds or a generous time-out passes.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Runs an action that must come back; a hang ends the run loudly instead of
// blocking it.
void expectReturns(const std::function<void()>& action, const char* what)
{
    std::packaged_task<void()> task(action);
    auto done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(30s) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return\n", what);
        std::abort();
    }
    worker.join();
}

// Records what a transport hands up.
class RecordingDelegate : public ICommunicationDelegate, public IDazCommDelegate
{
public:
    void dataReceived(const char* data, std::size_t length, const std::string& sender) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.emplace_back(data, length);
        senders_.push_back(sender);
    }
    void dataReceived(const char* data, std::size_t length) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.emplace_back(data, length);
    }
    void failedToReceive() override { ++failures_; }
    void sendKeepAlive() override { ++keepAlives_; }

    std::vector<std::string> messages() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    std::size_t messageCount() const { return messages().size(); }
    int failures() const { return failures_; }
    int keepAlives() const { return keepAlives_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::vector<std::string> senders_;
    std::atomic<int> failures_{0};
    std::atomic<int> keepAlives_{0};
};

// A DAZ transport connected to a loopback device that accepted it.
// A clock that moves only when a test moves it; the receive thread reads it.
class SteppedClock
{
public:
    std::chrono::steady_clock::time_point now() const { return start_ + std::chrono::nanoseconds(offset_.load()); }
    void advance(std::chrono::nanoseconds step) { offset_ += step.count(); }
    std::function<std::chrono::steady_clock::time_point()> function()
    {
        return [this] { return now(); };
    }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<std::chrono::nanoseconds::rep> offset_{0};
};

struct DazLink
{
    LoopbackTcpPeer device;
    RecordingDelegate delegate;
    DAZCommunication transport{&delegate, &delegate};

    // With a clock, the silence limit and the gathering pause read it.
    explicit DazLink(std::function<std::chrono::steady_clock::time_point()> now = {})
    {
        if (now)
            transport.setSilenceLimit(std::chrono::seconds(DAZCommunication::kReceiveTimeoutSeconds), std::move(now));
        transport.initialize(device.hostAddress(), device.port());
        EXPECT_GE(transport.buildConnection(), 0);
        EXPECT_TRUE(device.accept());
    }
};

// A datagram transport whose cycles do nothing: the tests drive it directly.
class PlainUdpTransport : public UDPCommunication
{
public:
    using UDPCommunication::UDPCommunication;
    using UDPCommunication::socket;
    ~PlainUdpTransport() override { terminate(); }
    bool sendThread() override { return true; }
    bool receiveThread() override { return true; }
};

// A datagram transport whose receive half waits for datagrams without a time
// limit and counts its cycles and the datagrams it got.
class ListeningUdpTransport : public UDPCommunication
{
public:
    ListeningUdpTransport() : UDPCommunication(nullptr) {}
    using UDPCommunication::socket;
    ~ListeningUdpTransport() override { terminate(); }
    void start()
    {
        createThreadManager(0, 0, true);
        runThread();
    }
    bool sendThread() override { return true; }
    bool receiveThread() override
    {
        receiverId = BlockedThreadProbe::currentThread();
        const bool ok = receiveDatagram(buffer_, kUntilWoken, [this](const SocketAddress&, const char*, std::size_t) {
            ++datagrams;
        });
        ++cycles;
        return ok;
    }
    std::atomic<pid_t> receiverId{0};
    std::atomic<int> cycles{0};
    std::atomic<int> datagrams{0};

private:
    std::vector<char> buffer_ = std::vector<char>(64);
};

// The arguments of the system call a thread waits in, from
// /proc/self/task/<id>/syscall: the call's number, then its arguments.
std::vector<unsigned long long> waitingCallWords(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::vector<unsigned long long> words;
    std::string word;
    while (file >> word && word != "running")
        words.push_back(std::stoull(word, nullptr, 0));
    return words;
}

// A thread manager delegate that counts its cycles and can run a hook in them.
class CountingDelegate : public IThreadManagerDelegate
{
public:
    bool sendThread() override { return cycle(sends, sendThreads, onSend); }
    bool receiveThread() override { return cycle(receives, receiveThreads, onReceive); }

    std::atomic<int> sends{0};
    std::atomic<int> receives{0};
    std::function<void(int)> onSend;
    std::function<void(int)> onReceive;
    std::chrono::milliseconds receiveCost{1};

    std::size_t distinctSendThreads() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sendThreads.size();
    }

private:
    bool cycle(std::atomic<int>& count, std::set<std::thread::id>& threads, const std::function<void(int)>& hook)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads.insert(std::this_thread::get_id());
        }
        const int number = ++count;
        if (&count == &receives)
            std::this_thread::sleep_for(receiveCost); // a receive cycle blocks a little, like a socket wait
        if (hook)
            hook(number);
        return true;
    }

    mutable std::mutex mutex_;
    std::set<std::thread::id> sendThreads;
    std::set<std::thread::id> receiveThreads;
};

} // namespace

// ---------------------------------------------------------------------------
// ThreadManager

TEST(ThreadManagerTest, SuspendedSendHalfWaitsForResumeWhileReceivingRuns)
{
    CountingDelegate delegate;
    ThreadManager manager(&delegate);
    manager.setParameters(600000, 0, true);
    manager.run();
    ASSERT_TRUE(eventually([&] { return delegate.receives >= 20; }));
    EXPECT_EQ(delegate.sends, 0);

    manager.resumeThread();
    ASSERT_TRUE(eventually([&] { return delegate.sends >= 1; })); // at once, not after the period
    expectReturns([&] { manager.terminate(); }, "terminate");
    EXPECT_EQ(delegate.sends, 1);
}

TEST(ThreadManagerTest, SuspendEndsAPeriodWaitAndResumeStartsTheNextCycleAtOnce)
{
    CountingDelegate delegate;
    ThreadManager manager(&delegate);
    manager.setParameters(600000, 600000, false);
    manager.run();
    ASSERT_TRUE(eventually([&] { return delegate.sends == 1 && delegate.receives == 1; }));

    manager.suspendThread();
    manager.resumeThread();
    ASSERT_TRUE(eventually([&] { return delegate.sends == 2 && delegate.receives == 2; }));
    expectReturns([&] { manager.terminate(); }, "terminate during a period wait");
    EXPECT_EQ(delegate.sends, 2);
    EXPECT_EQ(delegate.receives, 2);
}

TEST(ThreadManagerTest, SuspendedHalvesRunNoFurtherCycles)
{
    CountingDelegate delegate;
    ThreadManager manager(&delegate);
    manager.setParameters(0, 0, false);
    manager.run();
    ASSERT_TRUE(eventually([&] { return delegate.sends >= 10 && delegate.receives >= 10; }));

    manager.suspendThread();
    // A cycle that was under way when suspending still completes.
    const int sends = delegate.sends + 1;
    const int receives = delegate.receives + 1;
    std::this_thread::sleep_for(200ms);
    EXPECT_LE(delegate.sends, sends);
    EXPECT_LE(delegate.receives, receives);

    manager.resumeThread();
    ASSERT_TRUE(eventually([&] { return delegate.sends > sends + 5 && delegate.receives > receives + 5; }));
    manager.suspendThread();
    expectReturns([&] { manager.terminate(); }, "terminate while suspended");
}

TEST(ThreadManagerTest, StopThreadsFromADelegateCallEndsBothLoops)
{
    CountingDelegate delegate;
    ThreadManager manager(&delegate);
    manager.setParameters(0, 0, false);
    delegate.onSend = [&](int number) {
        if (number == 3)
            manager.stopThreads();
    };
    manager.run();
    ASSERT_TRUE(eventually([&] { return delegate.sends >= 3; }));
    const int receivesAfterStop = delegate.receives + 1;
    std::this_thread::sleep_for(100ms);
    EXPECT_LE(delegate.receives, receivesAfterStop);

    manager.run(); // the stopped threads are not started again
    expectReturns([&] { manager.terminate(); }, "terminate after stopThreads");
    EXPECT_EQ(delegate.sends, 3);
    EXPECT_LE(delegate.receives, receivesAfterStop);
}

TEST(ThreadManagerTest, TerminateIsSafeWithoutRunTwiceAndWithoutDelegate)
{
    CountingDelegate delegate;
    ThreadManager idle(&delegate);
    expectReturns([&] { idle.terminate(); }, "terminate without run");

    ThreadManager twice(&delegate);
    twice.setParameters(10, 10, false);
    twice.run();
    ASSERT_TRUE(eventually([&] { return delegate.sends >= 1 && delegate.receives >= 1; }));
    expectReturns([&] { twice.terminate(); twice.terminate(); }, "terminate twice");

    expectReturns(
        [] {
            ThreadManager orphan(nullptr);
            orphan.setParameters(0, 0, false);
            orphan.run();
            std::this_thread::sleep_for(20ms);
        },
        "a manager without delegate");
    const int sends = delegate.sends;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(delegate.sends, sends); // nothing runs after terminate
}

TEST(ThreadManagerTest, RunTwiceStartsOneThreadPerHalf)
{
    CountingDelegate delegate;
    ThreadManager manager(&delegate);
    manager.setParameters(1, 1, false);
    manager.run();
    manager.run();
    ASSERT_TRUE(eventually([&] { return delegate.sends >= 5; }));
    expectReturns([&] { manager.terminate(); }, "terminate");
    EXPECT_EQ(delegate.distinctSendThreads(), 1u);
}

TEST(ThreadManagerTest, AThrowingDelegateDoesNotEndTheThread)
{
    CountingDelegate delegate;
    delegate.onSend = [](int) { throw std::runtime_error("cycle failed"); };
    delegate.onReceive = [](int) { throw 42; };
    ThreadManager manager(&delegate);
    manager.setParameters(0, 0, false);
    manager.run();
    ASSERT_TRUE(eventually([&] { return delegate.sends >= 3 && delegate.receives >= 3; }));
    expectReturns([&] { manager.terminate(); }, "terminate");
}

namespace {

// A delegate whose send half answers a fixed pause after each cycle and
// whose cycles may run a hook; records the pauses each half begins.
class PausingDelegate : public IThreadManagerDelegate
{
public:
    bool sendThread() override
    {
        const int number = ++sends;
        if (onSend)
            onSend(number);
        return true;
    }
    bool receiveThread() override { return true; }
    std::optional<std::chrono::milliseconds> sendPause(std::chrono::milliseconds) override { return answer; }
    std::optional<std::chrono::milliseconds> receivePause(std::chrono::milliseconds) override { return answer; }

    // The observer for the manager: one entry per pause begun.
    ThreadManager::PauseObserver observer()
    {
        return [this](ThreadManager::Side side, std::optional<std::chrono::milliseconds> pause) {
            std::lock_guard<std::mutex> lock(mutex_);
            (side == ThreadManager::Side::Send ? sendPauses_ : receivePauses_).push_back(pause);
        };
    }
    std::vector<std::optional<std::chrono::milliseconds>> sendPauses() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sendPauses_;
    }
    std::vector<std::optional<std::chrono::milliseconds>> receivePauses() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return receivePauses_;
    }

    std::optional<std::chrono::milliseconds> answer;
    std::atomic<int> sends{0};
    std::function<void(int)> onSend;

private:
    mutable std::mutex mutex_;
    std::vector<std::optional<std::chrono::milliseconds>> sendPauses_;
    std::vector<std::optional<std::chrono::milliseconds>> receivePauses_;
};

} // namespace

// The pause after a cycle: what the delegate says is due, never shorter than
// the period. A half with nothing due pauses without a time-out, so it makes
// no timed wake-ups at all.
TEST(ThreadManagerTest, AHalfPausesUntilItsDelegatesNextWorkIsDue)
{
    struct Case
    {
        const char* what;
        std::optional<std::chrono::milliseconds> answer;
        std::optional<std::chrono::milliseconds> expected;
    };
    const Case cases[] = {
        {"nothing due", std::nullopt, std::nullopt},
        {"due after the period", 600000ms, 600000ms},
        {"due within the period", 3ms, 500000ms},
        {"due at once", 0ms, 500000ms},
    };
    for (const Case& c : cases) {
        PausingDelegate delegate;
        delegate.answer = c.answer;
        ThreadManager manager(&delegate);
        manager.setParameters(500000, 500000, false);
        manager.setPauseObserver(delegate.observer());
        manager.run();
        ASSERT_TRUE(eventually([&] { return !delegate.sendPauses().empty() && !delegate.receivePauses().empty(); }))
            << c.what;
        expectReturns([&] { manager.terminate(); }, "terminate during a pause");
        EXPECT_EQ(delegate.sendPauses().front(), c.expected) << c.what;
        EXPECT_EQ(delegate.receivePauses().front(), c.expected) << c.what;
        EXPECT_EQ(delegate.sends, 1) << c.what;
    }
}

// A half sleeping with nothing due starts its next cycle when work comes,
// even when the work came while the previous cycle was still running (a
// request queued just after the cycle found the queue empty).
TEST(ThreadManagerTest, WorkArrivingWakesASendHalfWithNothingDue)
{
    for (const bool duringCycle : {false, true}) {
        PausingDelegate delegate;
        delegate.answer = std::nullopt;
        ThreadManager manager(&delegate);
        manager.setParameters(10, 0, false);
        manager.setPauseObserver(delegate.observer());
        if (duringCycle) {
            delegate.onSend = [&](int number) {
                if (number == 1)
                    manager.wakeSendThread();
            };
        }
        manager.run();
        if (!duringCycle) {
            ASSERT_TRUE(eventually([&] { return delegate.sendPauses().size() == 1; }));
            EXPECT_FALSE(delegate.sendPauses().front().has_value());
            manager.wakeSendThread();
        }
        EXPECT_TRUE(eventually([&] { return delegate.sends == 2; })) << "during the cycle " << duringCycle;
        ASSERT_TRUE(eventually([&] { return delegate.sendPauses().size() == 2; }));
        expectReturns([&] { manager.terminate(); }, "terminate");
        EXPECT_EQ(delegate.sends, 2) << "one wake, one cycle";
    }
}

// Suspending still ends a pause without a time-out, and the send half runs
// once more right after resuming.
TEST(ThreadManagerTest, SuspendAndResumeEndAPauseWithNothingDue)
{
    PausingDelegate delegate;
    delegate.answer = std::nullopt;
    ThreadManager manager(&delegate);
    manager.setParameters(10, 0, false);
    manager.setPauseObserver(delegate.observer());
    manager.run();
    ASSERT_TRUE(eventually([&] { return delegate.sendPauses().size() == 1; }));
    manager.suspendThread();
    manager.resumeThread();
    ASSERT_TRUE(eventually([&] { return delegate.sends == 2; }));
    expectReturns([&] { manager.terminate(); }, "terminate");
}

// ---------------------------------------------------------------------------
// TCP connection

// A send half on a keep-alive clock has no thread of its own: its cycles
// are the clock's beats, a cycle that could not be done is tried again after
// the clock's retry, and suspend, resume and terminate act on the beats.
TEST(ThreadManagerTest, ASendHalfOnAClockCyclesOnItsBeats)
{
    struct Delegate : IThreadManagerDelegate
    {
        bool sendThread() override
        {
            ++sends;
            return done;
        }
        bool receiveThread() override { return true; }
        std::atomic<int> sends{0};
        std::atomic<bool> done{false};
    } delegate;
    using Time = KeepAliveClock::Clock::time_point;
    const std::chrono::milliseconds period(8000);
    Time now = KeepAliveClock::Clock::now();
    KeepAliveClock clock([&now] { return now; }, false);
    ThreadManager manager(&delegate);
    manager.setParameters(int(period.count()), 600000, false);
    manager.setSendClock(&clock);
    manager.run();

    EXPECT_EQ(clock.runDue(now), std::optional<Time>(now + KeepAliveClock::kRetry)); // not done: again soon
    delegate.done = true;
    now += KeepAliveClock::kRetry;
    EXPECT_EQ(clock.runDue(now), std::optional<Time>(now + period));
    EXPECT_EQ(delegate.sends, 2);
    manager.suspendThread();
    EXPECT_EQ(clock.runDue(now + period), std::nullopt);
    now += 3 * period;
    manager.resumeThread();
    EXPECT_EQ(clock.runDue(now), std::optional<Time>(now + period)); // at once on resuming
    EXPECT_EQ(delegate.sends, 3);
    expectReturns([&] { manager.terminate(); }, "terminate");
    EXPECT_EQ(clock.runDue(now + period), std::nullopt);
    EXPECT_EQ(delegate.sends, 3);
}

TEST(TransportTest, ConnectSucceedsOnlyToAListeningDevice)
{
    for (const bool listening : {true, false}) {
        LoopbackTcpPeer device(listening);
        RecordingDelegate delegate;
        DAZCommunication transport(&delegate, &delegate);
        transport.initialize(device.hostAddress(), device.port());
        EXPECT_EQ(transport.peerAddress(), SocketAddress(device.hostAddress(), device.port()));

        const int socket = transport.buildConnection();
        EXPECT_EQ(socket >= 0, listening) << "listening " << listening;
        EXPECT_EQ(transport.hasSocket(), listening);
        EXPECT_EQ(transport.socketHandle(), socket);
        if (listening) {
            ASSERT_TRUE(device.accept());
            EXPECT_EQ(transport.sendMessage("GET x\n"), 6u);
            EXPECT_EQ(device.receive(6), "GET x\n");
        } else {
            EXPECT_EQ(transport.sendMessage("GET x\n"), 0u);
        }
    }
}

TEST(TransportTest, TcpInitializeTakesNetworkOrderAndDazHostOrder)
{
    RecordingDelegate delegate;
    DAZCommunication daz(&delegate, &delegate);
    daz.initialize(0x7F010203u, DAZCommunication::kPort);
    EXPECT_EQ(daz.peerAddress(), SocketAddress(0x7F010203u, 49280));

    daz.TCPCommunication::initialize(htonl(0x7F040506u), 80);
    EXPECT_EQ(daz.peerAddress().raw().sin_addr.s_addr, htonl(0x7F040506u));
    EXPECT_EQ(daz.peerAddress().raw().sin_port, htons(80));
}

// ---------------------------------------------------------------------------
// Sending

TEST(TransportTest, SendDeliversALargeBufferWhole)
{
    DazLink link;
    // Far more than the socket buffers hold, so the send goes in many
    // pieces; the limit is long enough that a slow run never cuts it short.
    link.transport.setSendLimit(60s);
    std::string data(8 * 1024 * 1024, '\0');
    std::iota(data.begin(), data.end(), '\0');
    auto received = std::async(std::launch::async, [&] { return link.device.receive(data.size()); });
    EXPECT_EQ(link.transport.sendMessage(data.data(), data.size()), data.size());
    // Shutting our end down ends the device's read once it holds what was
    // sent, so a send that gave up fails the test instead of hanging it.
    link.transport.terminate();
    EXPECT_TRUE(received.get() == data);
}

TEST(TransportTest, SendFailsInBoundedTimeWhenTheDeviceStopsReading)
{
    DazLink link;
    const std::string data(64 * 1024 * 1024, 'x'); // more than both sides' buffers hold
    expectReturns([&] { EXPECT_EQ(link.transport.sendMessage(data.data(), data.size()), 0u); }, "stalled send");

    bool timedOut = false;
    EXPECT_EQ(link.transport.sendMessage(data.data(), 2500, 1, timedOut), 0u);
    EXPECT_TRUE(timedOut);
}

TEST(TransportTest, GuardedSendHandsOverAtMostOneChunk)
{
    DazLink link;
    const std::string data(2500, 'a');
    bool timedOut = true;
    EXPECT_EQ(link.transport.sendMessage(data.data(), data.size(), 5, timedOut), 1000u);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(link.transport.sendMessage(data.data(), 20, 5, timedOut), 20u);
    EXPECT_EQ(link.device.receive(1020), std::string(1020, 'a'));

    link.transport.terminate();
    EXPECT_EQ(link.transport.sendMessage(data.data(), data.size(), 5, timedOut), 0u);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(link.transport.sendMessage(data.data(), data.size()), 0u);
}

// ---------------------------------------------------------------------------
// Receiving DAZ lines

TEST(TransportTest, LinesAreDeliveredWholeAndOneAtATime)
{
    const std::string longLine = std::string(2500, 'p') + "\n";
    const std::string longest = std::string(DAZCommunication::kMaxLineLength - 1, 'q') + "\n";
    const struct
    {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
    } cases[] = {
        {"two lines in one piece", {"NOTIFY a 1\nNOTIFY b 2\n"}, {"NOTIFY a 1\n", "NOTIFY b 2\n"}},
        {"one line in two pieces", {"OK set x", " 1\n"}, {"OK set x 1\n"}},
        {"pieces across line ends", {"ab", "c\nde", "f\ng", "\n"}, {"abc\n", "def\n", "g\n"}},
        {"carriage return kept", {"OK\r\n"}, {"OK\r\n"}},
        {"empty line", {"\n", "x\n"}, {"\n", "x\n"}},
        {"long line in pieces", {longLine.substr(0, 700), longLine.substr(700, 1500), longLine.substr(2200)}, {longLine}},
        {"line of the largest length", {longest}, {longest}},
    };
    for (const auto& c : cases) {
        DazLink link;
        link.transport.runThread();
        for (const auto& piece : c.pieces) {
            link.device.send(piece);
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_TRUE(eventually([&] { return link.delegate.messageCount() >= c.lines.size(); })) << c.name;
        link.transport.terminate();
        EXPECT_TRUE(link.delegate.messages() == c.lines) << c.name;
    }
}

// After a cycle that emptied the buffer, the transport pauses only when the
// last read brought a trickle: a bulk read is read on at once, and lines that
// trickle in are gathered. The lines that come during a pause are handed on
// in the next cycles, without a pause between them while whole lines remain.
TEST(TransportTest, TheGatheringPauseFollowsOnlyATrickleThatEmptiedTheBuffer)
{
    // The clock stands still: every read follows the one before at once.
    SteppedClock clock;
    DazLink link(clock.function());
    const auto lines = [](int count, const std::string& address) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "NOTIFY set " + address + " " + std::to_string(i) + "\n";
        return text;
    };
    const int bulkLines = 100;
    const std::string bulk = lines(bulkLines, "MIXER:Current/InCh/Fader/Level 0");
    ASSERT_GE(bulk.size(), DAZCommunication::kTrickleBytes);
    const int trickleLines = DAZCommunication::kLinesPerCycle + 6;
    const std::string trickle = lines(trickleLines, "a");
    ASSERT_LT(trickle.size(), DAZCommunication::kTrickleBytes);

    std::mutex mutex;
    std::vector<std::size_t> linesAtPause;
    link.transport.setGatherPause([&] {
        std::size_t pauses = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            linesAtPause.push_back(link.delegate.messageCount());
            pauses = linesAtPause.size();
        }
        // One send: the lines reach the socket together.
        if (pauses == 1)
            link.device.send(trickle);
    });
    // One bulk read, two cycles, no pause.
    link.device.send(bulk);
    link.transport.runThread();
    ASSERT_TRUE(eventually([&] { return link.delegate.messageCount() >= bulkLines; }));
    // A single line is a trickle: the pause follows it, and the lines sent
    // during the pause come in two cycles with the pause after the second.
    link.device.send("NOTIFY set a single\n");
    EXPECT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return linesAtPause.size() >= 2;
    }));
    link.transport.terminate();
    const std::size_t afterSingle = bulkLines + 1;
    const std::size_t total = afterSingle + trickleLines;
    EXPECT_EQ(linesAtPause, (std::vector<std::size_t>{afterSingle, total}));
    EXPECT_EQ(link.delegate.messageCount(), total);
}

// Only a trickle that follows the read before within the stream gap is
// followed by the gathering pause: a line after a quiet spell, as the answer
// to a keep-alive on a link at rest, costs no second wake-up.
TEST(TransportTest, TheGatheringPauseFollowsOnlyATrickleOfAStream)
{
    const auto gap = DAZCommunication::kStreamGap;
    const auto quiet = 2s; // a quiet spell, well inside the silence limit
    const struct
    {
        const char* name;
        std::chrono::milliseconds beforeFirst;
        std::chrono::milliseconds beforeSecond;
        std::vector<std::size_t> linesAtPause;
    } cases[] = {
        {"two answers at rest", quiet, quiet, {}},
        {"lines just a stream gap apart", gap, gap, {}},
        {"a stream starts after a quiet spell", quiet, gap - 1ms, {2}},
        {"a stream", 0ms, 0ms, {1, 2}},
    };
    for (const auto& c : cases) {
        SteppedClock clock;
        DazLink link(clock.function());
        std::mutex mutex;
        std::vector<std::size_t> linesAtPause;
        link.transport.setGatherPause([&] {
            std::lock_guard<std::mutex> lock(mutex);
            linesAtPause.push_back(link.delegate.messageCount());
        });
        link.transport.runThread();
        clock.advance(c.beforeFirst);
        link.device.send("OK first\n");
        ASSERT_TRUE(eventually([&] { return link.delegate.messageCount() >= 1; })) << c.name;
        clock.advance(c.beforeSecond);
        link.device.send("OK second\n");
        ASSERT_TRUE(eventually([&] { return link.delegate.messageCount() >= 2; })) << c.name;
        // The cycle under way, pause included, ends before terminate returns.
        link.transport.terminate();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(linesAtPause, c.linesAtPause) << c.name;
    }
}

TEST(TransportTest, ReceiveFailuresAreReportedOnceAndStopTheTransport)
{
    const std::size_t limit = DAZCommunication::kMaxLineLength;
    const std::string tooLong = std::string(limit, 'q') + "\n";
    const struct
    {
        const char* name;
        std::vector<std::string> pieces;
        bool deviceCloses;
        std::vector<std::string> linesBefore;
    } cases[] = {
        {"device closes the connection", {}, true, {}},
        {"device closes in the middle of a line", {"OK par"}, true, {}},
        // Over-long lines fail although the rest of the line and a further
        // line follow on an open connection.
        {"line one byte too long", {"ok\n", tooLong, "next\n"}, false, {"ok\n"}},
        {"line beyond the limit in one piece", {std::string(limit + 10, 'r'), "\nnext\n"}, false, {}},
        {"line beyond the limit in pieces", {std::string(40000, 's'), std::string(40000, 's'), "\nnext\n"}, false, {}},
    };
    for (const auto& c : cases) {
        DazLink link;
        link.transport.runThread();
        for (const auto& piece : c.pieces) {
            link.device.send(piece);
            std::this_thread::sleep_for(5ms);
        }
        if (c.deviceCloses)
            link.device.closeConnection();
        EXPECT_TRUE(eventually([&] { return link.delegate.failures() >= 1; })) << c.name;
        std::this_thread::sleep_for(50ms); // room for a wrong second report
        expectReturns([&] { link.transport.terminate(); }, c.name);
        EXPECT_EQ(link.delegate.failures(), 1) << c.name;
        EXPECT_TRUE(link.delegate.messages() == c.linesBefore) << c.name;
    }
}

// The receive buffer (room for a line of the largest length and a read
// behind it) is pages of the connection's own, not heap memory: from the
// heap it came out of the receive thread's allocator arena, where blocks
// that outlived a short connection took parts of its room, so that each
// short connection left the process larger.
TEST(TransportTest, TheReceiveBufferIsNotHeapMemory)
{
    const auto heapInUse = [] {
        const struct mallinfo2 heap = ::mallinfo2();
        return static_cast<long long>(heap.uordblks + heap.hblkhd);
    };
    DazLink link;
    const long long before = heapInUse();
    link.transport.runThread();
    link.device.send("OK devstatus runmode normal\n");
    ASSERT_TRUE(eventually([&] { return link.delegate.messageCount() == 1; }));
    const long long whileConnected = heapInUse();
    link.transport.terminate();
    EXPECT_LT(whileConnected - before, static_cast<long long>(DAZCommunication::kMaxLineLength / 4));
}

// Once every byte received has been handed out, the next read goes to the
// front of the buffer again: a device that sends a line at a time for weeks
// makes its link touch no more pages of memory than its first line did. The
// lines are read on this thread, which counts the pages it touched first.
TEST(TransportTest, ALinkReadingALineAtATimeKeepsToTheSamePages)
{
    const auto firstTouches = [] {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    DazLink link;
    const std::string text = std::string(1000, 'v') + "\n";
    std::vector<char> line;
    line.reserve(text.size());
    link.device.send(text);
    ASSERT_EQ(link.transport.receiveMessage(line, 5), static_cast<int>(text.size()));
    const long before = firstTouches();
    // Twice the buffer's size, a line at a time.
    for (int i = 0; i < 256; ++i) {
        link.device.send(text);
        ASSERT_EQ(link.transport.receiveMessage(line, 5), static_cast<int>(text.size()));
    }
    EXPECT_LT(firstTouches() - before, 4);
    link.transport.terminate();
}

TEST(TransportTest, ConnectInProgressAnswersWhetherThePendingConnectSucceeded)
{
    for (const bool listening : {true, false}) {
        LoopbackTcpPeer device(listening);
        Platform::Socket socket = Platform::Socket::openTcp();
        ASSERT_TRUE(socket.setNonBlocking(true));
        const SocketAddress peer(device.hostAddress(), device.port());
        const int started = ::connect(socket.handle(), peer.data(), peer.size());
        ASSERT_TRUE(started == 0 || errno == EINPROGRESS || errno == ECONNREFUSED);
        EXPECT_EQ(TCPCommunication::connectInProgress(socket), listening) << "listening " << listening;
    }
}

TEST(TransportTest, AppendDataToGrowsTheBuffer)
{
    std::vector<char> buffer;
    TCPCommunication::appendDataTo("abc", 3, buffer);
    TCPCommunication::appendDataTo("de", 2, buffer);
    TCPCommunication::appendDataTo(nullptr, 4, buffer);
    TCPCommunication::appendDataTo("f", 0, buffer);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abcde");
}

TEST(TransportTest, ReceiveMessageReadsOneLineOrFails)
{
    DazLink link;
    link.device.send("first\nsecond\n");
    std::vector<char> line{'o', 'l', 'd'};
    EXPECT_EQ(link.transport.receiveMessage(line, 5), 6);
    EXPECT_EQ(std::string(line.begin(), line.end()), "first\n");
    EXPECT_EQ(link.transport.receiveMessage(line, 5), 7);
    EXPECT_EQ(std::string(line.begin(), line.end()), "second\n");
    EXPECT_EQ(link.transport.receiveMessage(line, 1), -1); // nothing more came

    link.device.closeConnection();
    EXPECT_EQ(link.transport.receiveMessage(line, 5), -1);
    link.transport.terminate();
    EXPECT_EQ(link.transport.receiveMessage(line, 5), -1); // no socket any more
}

// ---------------------------------------------------------------------------
// DAZ thread lifecycle

TEST(TransportTest, KeepAliveGoesOutWhenTheThreadsStart)
{
    DazLink link;
    link.transport.runThread();
    ASSERT_TRUE(eventually([&] { return link.delegate.keepAlives() >= 1; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(link.delegate.keepAlives(), 1); // the next one is a whole period away
    link.device.send("NOTIFY z\n");
    EXPECT_TRUE(eventually([&] { return link.delegate.messageCount() == 1; }));
    expectReturns([&] { link.transport.terminate(); }, "terminate");
}

// A link at rest keeps no thread of its own for its keep-alives: the links'
// keep-alives go out from the one shared keep-alive clock, and each link
// runs only its receive thread.
TEST(TransportTest, DazLinksRunOnlyTheirReceiveThreadsAndShareTheKeepAliveThread)
{
    // The first link starts the shared clock, unless an earlier test did.
    DazLink first;
    first.transport.runThread();
    ASSERT_TRUE(eventually([&] { return first.delegate.keepAlives() >= 1; }));
    const std::set<pid_t> before = BlockedThreadProbe::threads();
    std::vector<std::unique_ptr<DazLink>> links;
    for (int i = 0; i < 3; ++i) {
        links.push_back(std::make_unique<DazLink>());
        links.back()->transport.runThread();
    }
    for (const auto& link : links)
        ASSERT_TRUE(eventually([&] { return link->delegate.keepAlives() >= 1; }));
    std::size_t started = 0;
    for (const pid_t thread : BlockedThreadProbe::threads())
        started += before.count(thread) == 0 ? 1 : 0;
    EXPECT_EQ(started, links.size());
    for (const auto& link : links)
        expectReturns([&] { link->transport.terminate(); }, "terminate");
    expectReturns([&] { first.transport.terminate(); }, "terminate");
}

TEST(TransportTest, TerminateWakesTheBlockedReceiveAndClosesTheSocket)
{
    DazLink link;
    const std::set<pid_t> before = BlockedThreadProbe::threads();
    link.transport.runThread();
    ASSERT_TRUE(eventually([&] { return link.delegate.keepAlives() >= 1; }));
    // The transport's receive thread waits on the silent device.
    std::set<pid_t> started;
    for (const pid_t thread : BlockedThreadProbe::threads())
        if (before.count(thread) == 0)
            started.insert(thread);
    ASSERT_TRUE(BlockedThreadProbe::waitUntilBlockedIn(started, {BlockedThreadProbe::kPoll, BlockedThreadProbe::kPpoll}));
    expectReturns([&] { link.transport.terminate(); }, "terminate with a receive waiting");
    EXPECT_FALSE(link.transport.hasSocket());
    EXPECT_LE(link.delegate.failures(), 1);
    EXPECT_TRUE(link.delegate.messages().empty());
    expectReturns([&] { link.transport.terminate(); }, "terminate again");
}

TEST(TransportTest, SuspendAndResumeTheTransportThreads)
{
    DazLink link;
    link.transport.runThread();
    ASSERT_TRUE(eventually([&] { return link.delegate.keepAlives() == 1; }));
    link.transport.suspendThread();
    link.transport.resumeThread();
    EXPECT_TRUE(eventually([&] { return link.delegate.keepAlives() == 2; })); // resuming skips the period
    link.device.send("after resume\n");
    EXPECT_TRUE(eventually([&] { return link.delegate.messageCount() == 1; }));
    expectReturns([&] { link.transport.terminate(); }, "terminate");
}

TEST(TransportTest, DestroyingARunningTransportStopsItsThreads)
{
    RecordingDelegate delegate;
    LoopbackTcpPeer device;
    expectReturns(
        [&] {
            DAZCommunication transport(&delegate, &delegate);
            transport.initialize(device.hostAddress(), device.port());
            ASSERT_GE(transport.buildConnection(), 0);
            transport.runThread();
            ASSERT_TRUE(eventually([&] { return delegate.keepAlives() >= 1; }));
        },
        "destructor");
    const int keepAlives = delegate.keepAlives();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(delegate.keepAlives(), keepAlives);
}

// ---------------------------------------------------------------------------
// Datagrams

TEST(TransportTest, DatagramsTravelWithTheirSender)
{
    RecordingDelegate delegate;
    PlainUdpTransport transport(&delegate);
    ASSERT_GE(transport.buildConnection(), 0);
    const SocketAddress own(randomLoopbackAddress(), 0);
    ASSERT_TRUE(transport.socket().bind(own));
    const SocketAddress from = *transport.socket().localAddress();

    Platform::Socket peer = Platform::Socket::openUdp();
    ASSERT_TRUE(peer.bind(SocketAddress(randomLoopbackAddress(), 0)));
    const SocketAddress peerAddress = *peer.localAddress();

    EXPECT_EQ(transport.sendMessage(peerAddress, "probe", 5), 5);
    char buffer[32];
    SocketAddress sender;
    ASSERT_EQ(peer.waitReadable(10s), Platform::Socket::WaitResult::Ready);
    EXPECT_EQ(peer.receiveFrom(buffer, sizeof buffer, &sender), 5);
    EXPECT_EQ(sender, from);

    ASSERT_EQ(peer.sendTo(from, "answer", 6), 6);
    SocketAddress answerFrom;
    EXPECT_EQ(transport.receiveMessage(buffer, sizeof buffer, &answerFrom), 6);
    EXPECT_EQ(std::string(buffer, 6), "answer");
    EXPECT_EQ(answerFrom, peerAddress);

    EXPECT_EQ(transport.sendMessage(peerAddress, nullptr, 5), -1);
    EXPECT_EQ(transport.receiveMessage(nullptr, 5, nullptr), -1);
}

// A receive half with no datagram coming sleeps in one wait with no time
// limit (poll's timeout -1), so a quiet discovery socket never wakes it; a
// suspension ends that wait and the half pauses, a datagram that came
// meanwhile is received after the resume, and terminate ends the wait.
TEST(TransportTest, AQuietDatagramReceiveSleepsUntilADatagramASuspensionOrTheEnd)
{
    ListeningUdpTransport transport;
    ASSERT_GE(transport.buildConnection(), 0);
    ASSERT_TRUE(transport.socket().bind(SocketAddress(randomLoopbackAddress(), 0)));
    const SocketAddress own = *transport.socket().localAddress();
    transport.start();
    ASSERT_TRUE(eventually([&] { return transport.receiverId.load() != 0; }));
    const pid_t receiver = transport.receiverId;
    ASSERT_TRUE(BlockedThreadProbe::waitUntilBlockedIn({receiver}, {BlockedThreadProbe::kPoll}));
    const std::vector<unsigned long long> call = waitingCallWords(receiver);
    ASSERT_GE(call.size(), 4u);
    EXPECT_EQ(static_cast<int>(call[3]), -1) << "the wait has a time limit";
    EXPECT_EQ(transport.cycles, 0);

    transport.suspendThread();
    EXPECT_TRUE(eventually([&] { return transport.cycles == 1; })) << "the suspension did not end the wait";
    ASSERT_TRUE(BlockedThreadProbe::waitUntilBlockedIn({receiver}, {BlockedThreadProbe::kFutex}));
    Platform::Socket peer = Platform::Socket::openUdp();
    ASSERT_EQ(peer.sendTo(own, "found", 5), 5);
    transport.resumeThread();
    EXPECT_TRUE(eventually([&] { return transport.datagrams == 1; }));
    ASSERT_TRUE(BlockedThreadProbe::waitUntilBlockedIn({receiver}, {BlockedThreadProbe::kPoll}));
    expectReturns([&] { transport.terminate(); }, "terminate with a receive waiting");
    EXPECT_EQ(transport.datagrams, 1);
}

TEST(TransportTest, DatagramReceiveIsWokenByShutdownAndFailsWithoutSocket)
{
    RecordingDelegate delegate;
    PlainUdpTransport transport(&delegate);
    char buffer[8];
    EXPECT_EQ(transport.receiveMessage(buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(transport.sendMessage(SocketAddress(0x7F000001u, 9), "x", 1), -1);

    ASSERT_GE(transport.buildConnection(), 0);
    ASSERT_TRUE(transport.socket().bind(SocketAddress(randomLoopbackAddress(), 0)));
    int result = -2;
    expectReturns(
        [&] {
            std::thread receiver([&] { result = transport.receiveMessage(buffer, sizeof buffer, nullptr); });
            std::this_thread::sleep_for(50ms);
            transport.shutdownConnection();
            receiver.join();
        },
        "blocked datagram receive");
    EXPECT_EQ(result, 0);
    transport.terminate();
    EXPECT_FALSE(transport.hasSocket());
}
