// The KXC transport: one request at a time on one connection, duplicates
// dropped, status cycles asked for when idle, failures reported once. Both
// receivers' transports: a reply trickled in byte by byte ends at the
// exchange's deadline, and stopping ends an exchange in progress.

#include "Controller/Communications/KNC/IKNCHttpCommDelegate.h"
#include "Controller/Communications/KNC/KNCHTTPClientCommunication.h"
#include "Controller/Communications/KXC/IKXCHttpCommDelegate.h"
#include "Controller/Communications/KXC/KXCHTTPClientCommunication.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "tests/Support/LoopbackTcpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kRequest = "GET /KorvanExtendedControl/v1/main/getStatus HTTP/1.1\r\n\r\n";
const std::string kReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";

// What the transport hands to its device, with the time of each event.
class TransportWatcher : public ICommunicationDelegate, public IKXCHttpCommDelegate, public IKNCHttpCommDelegate
{
public:
    void dataReceived(const char* data, std::size_t length, const std::string& key) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.emplace_back(key, std::string(data, length));
        changed_.notify_all();
    }
    void dataReceived(const char*, std::size_t) override {}
    void failedToReceive() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failures_++ == 0)
            firstFailure_ = Clock::now();
        changed_.notify_all();
    }
    void requestStatus() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (statusRequests_++ == 0)
            firstStatusRequest_ = Clock::now();
        changed_.notify_all();
    }

    bool waitUntil(const std::function<bool()>& done)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 10s, done);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, std::string>> replies_;
    int failures_ = 0;
    int statusRequests_ = 0;
    Clock::time_point firstFailure_;
    Clock::time_point firstStatusRequest_;
};

struct KxcLink
{
    LoopbackTcpPeer receiver;
    TransportWatcher watcher;
    KXCHTTPClientCommunication transport{&watcher, &watcher};
    Clock::time_point started;

    KxcLink()
    {
        // The poll interval counts from initialize(), so the clock starts
        // before it: a slow accept must not shorten the measured interval.
        started = Clock::now();
        transport.initialize(receiver.hostAddress(), receiver.port());
        EXPECT_GE(transport.buildConnection(), 0);
        EXPECT_TRUE(receiver.accept());
    }
    ~KxcLink() { transport.terminate(); }
};

TEST(KxcTransport, ARequestAlreadyWaitingGoesOutOnceUnderTheFirstKey)
{
    KxcLink link;
    link.transport.sendMessage("@first:", kRequest);
    link.transport.sendMessage("@second:", kRequest);
    link.transport.runThread();
    EXPECT_EQ(link.receiver.receive(kRequest.size()), kRequest);
    link.receiver.send(kReply);
    ASSERT_TRUE(link.watcher.waitUntil([&] { return !link.watcher.replies_.empty(); }));
    EXPECT_EQ(link.watcher.replies_.front(), std::make_pair(std::string("@first:"), kReply));
    EXPECT_EQ(link.transport.pendingCount(), 0u);
}

TEST(KxcTransport, MoreThanMayWaitFailsTheTransportOnceAndSendsNothingMore)
{
    KxcLink link;
    // Every entry takes at least the allocator's smallest block (32 bytes),
    // so this many key presses are always beyond the bound.
    const std::size_t enough = KeyedRequestQueue::kMaxWaitingBytes / 32;
    std::size_t pushed = 0;
    while (pushed < enough && link.transport.pendingCount() == pushed) {
        link.transport.sendMessage("@next:", kRequest, KXCHTTPClientCommunication::kDefaultBodyLimit,
                                   RequestRole::Action);
        ++pushed;
    }
    ASSERT_LT(pushed, enough) << "key presses are never refused";
    EXPECT_EQ(link.transport.pendingCount(), 0u) << "what waited is dropped at once";
    link.transport.sendMessage("@status:", kRequest);
    EXPECT_EQ(link.transport.pendingCount(), 0u) << "and nothing is queued after it";

    link.transport.runThread();
    ASSERT_TRUE(link.watcher.waitUntil([&] { return link.watcher.failures_ > 0; }));
    link.transport.terminate();
    std::lock_guard<std::mutex> lock(link.watcher.mutex_);
    EXPECT_EQ(link.watcher.failures_, 1);
    EXPECT_EQ(link.watcher.statusRequests_, 0) << "a failed transport asks for nothing";
    EXPECT_TRUE(link.watcher.replies_.empty());
}

TEST(KxcTransport, AnIdleTransportAsksForStatusOnlyAfterThePollInterval)
{
    KxcLink link;
    link.transport.runThread();
    ASSERT_TRUE(link.watcher.waitUntil([&] { return link.watcher.statusRequests_ >= 3; }))
        << "a delegate that queues nothing is asked again and again";
    EXPECT_GT(link.watcher.firstStatusRequest_ - link.started, KXCHTTPClientCommunication::kPollInterval);
}

TEST(KxcTransport, AReceiverThatNeverAnswersIsReportedOnceAfterTheReplyTimeOut)
{
    KxcLink link;
    link.transport.sendMessage("@a:", kRequest);
    link.transport.sendMessage("@b:", kRequest + "x");
    const auto sent = Clock::now();
    link.transport.runThread();
    ASSERT_TRUE(link.watcher.waitUntil([&] { return link.watcher.failures_ > 0; }));
    EXPECT_GE(link.watcher.firstFailure_ - sent, std::chrono::seconds(KXCHTTPClientCommunication::kReplyTimeoutSeconds));
    std::this_thread::sleep_for(300ms);
    std::lock_guard<std::mutex> lock(link.watcher.mutex_);
    EXPECT_EQ(link.watcher.failures_, 1);
    EXPECT_EQ(link.transport.pendingCount(), 1u) << "nothing more is sent after a failure";
}

// The peer's reply sent one byte at a time, `gap` apart, until it is all
// out, the other side went away or the trickle is dropped.
class Trickle
{
public:
    Trickle(LoopbackTcpPeer& peer, std::string text, std::chrono::milliseconds gap)
        : thread_([this, &peer, text = std::move(text), gap] {
            for (const char c : text) {
                if (stop_ || !peer.trySend(std::string(1, c)))
                    return;
                ++sent_;
                std::this_thread::sleep_for(gap);
            }
        })
    {
    }
    ~Trickle()
    {
        stop_ = true;
        thread_.join();
    }

    // The bytes sent so far.
    std::size_t sent() const { return sent_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

// A reply of 2,000 body bytes at one byte per 20 ms would take 40 s.
const std::string kLongReply = "HTTP/1.1 200 OK\r\nContent-Length: 2000\r\n\r\n" + std::string(2000, 'x');

struct KncLink
{
    LoopbackTcpPeer receiver;
    TransportWatcher watcher;
    KNCHTTPClientCommunication transport{&watcher, nullptr};

    KncLink() { transport.initialize(receiver.hostAddress(), receiver.port()); }
    ~KncLink() { transport.terminate(); }

    // Queues a request and takes it in on its own connection.
    bool exchangeBegins()
    {
        transport.sendMessage("@KNCBdPlay:", kRequest);
        transport.runThread();
        return receiver.accept() && receiver.receive(kRequest.size()) == kRequest;
    }
};

TEST(ReceiverTransports, ATrickledReplyEndsAtTheExchangeDeadlineAndIsReportedOnce)
{
    const auto limit = 300ms;
    for (const bool knc : {false, true}) {
        SCOPED_TRACE(knc ? "KNC" : "KXC");
        std::optional<KxcLink> kxc;
        std::optional<KncLink> kncLink;
        TransportWatcher* watcher = nullptr;
        LoopbackTcpPeer* receiver = nullptr;
        Clock::time_point sent;
        if (knc) {
            kncLink.emplace();
            kncLink->transport.setExchangeTimeLimit(limit);
            sent = Clock::now();
            ASSERT_TRUE(kncLink->exchangeBegins());
            watcher = &kncLink->watcher;
            receiver = &kncLink->receiver;
        } else {
            kxc.emplace();
            kxc->transport.setExchangeTimeLimit(limit);
            kxc->transport.sendMessage("@volume:", kRequest);
            sent = Clock::now();
            kxc->transport.runThread();
            ASSERT_EQ(kxc->receiver.receive(kRequest.size()), kRequest);
            watcher = &kxc->watcher;
            receiver = &kxc->receiver;
        }
        Trickle trickle(*receiver, kLongReply, 20ms);
        ASSERT_TRUE(watcher->waitUntil([&] { return watcher->failures_ > 0; }));
        EXPECT_GE(watcher->firstFailure_ - sent, limit);
        // Once the transport's threads have stopped, nothing more can be
        // reported: the count is final.
        if (knc)
            kncLink->transport.shutdownAndJoin();
        else
            kxc->transport.shutdownAndJoin();
        std::lock_guard<std::mutex> lock(watcher->mutex_);
        EXPECT_EQ(watcher->failures_, 1);
        EXPECT_TRUE(watcher->replies_.empty());
    }
}

// At rest a receiver's send thread sleeps until its next status poll is due
// (or, with nobody to poll for, until a request is queued) and its receive
// thread, which has nothing to do, sleeps; a queued request is due on the
// period's beat. Asked right after initialize, before any exchange.
TEST(ReceiverTransports, AtRestTheThreadsSleepUntilTheNextPollOrRequest)
{
    struct Case
    {
        const char* what;
        bool knc;
        bool withStatusDelegate;
        // The pause the send thread takes at rest, from initialize; none:
        // until a request is queued.
        std::optional<std::chrono::milliseconds> atRest;
    };
    const Case cases[] = {
        {"KXC", false, true, KXCHTTPClientCommunication::kPollInterval + 1ms},
        {"KXC without status delegate", false, false, std::nullopt},
        {"KNC, first poll at once", true, true, 0ms},
        {"KNC without status delegate", true, false, std::nullopt},
    };
    const auto period = std::chrono::milliseconds(QueuedHTTPClientCommunication::kSendPeriodMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransportWatcher watcher;
        std::unique_ptr<QueuedHTTPClientCommunication> transport;
        if (c.knc)
            transport = std::make_unique<KNCHTTPClientCommunication>(&watcher, c.withStatusDelegate ? &watcher : nullptr);
        else
            transport = std::make_unique<KXCHTTPClientCommunication>(&watcher, c.withStatusDelegate ? &watcher : nullptr);
        const auto before = Clock::now();
        transport->initialize(0x7F000001, 1);
        const std::optional<std::chrono::milliseconds> pause = transport->sendPause(period);
        const auto elapsed = std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - before);
        ASSERT_EQ(pause.has_value(), c.atRest.has_value());
        if (c.atRest) {
            EXPECT_LE(*pause, *c.atRest);
            EXPECT_GE(*pause, std::max(*c.atRest - elapsed, 0ms));
        }
        EXPECT_EQ(transport->receivePause(std::chrono::milliseconds(QueuedHTTPClientCommunication::kReceivePeriodMs)),
                  std::nullopt);
        if (c.knc)
            static_cast<KNCHTTPClientCommunication&>(*transport).sendMessage("@a:", kRequest);
        else
            static_cast<KXCHTTPClientCommunication&>(*transport).sendMessage("@a:", kRequest);
        EXPECT_EQ(transport->sendPause(period), period);
    }
}

// The one real-time case: stopping a KNC transport whose reply trickles in
// on a connection of its own (which the transport's own socket shut-down
// does not reach) returns at once, not when the reply is complete.
TEST(ReceiverTransports, StoppingEndsATrickledKncExchangePromptly)
{
    KncLink link;
    ASSERT_TRUE(link.exchangeBegins());
    Trickle trickle(link.receiver, kLongReply, 20ms);
    // Stop while the reply is trickling in.
    const auto deadline = Clock::now() + 5s;
    while (trickle.sent() < 3 && Clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(trickle.sent(), 3u);
    const auto stopping = Clock::now();
    link.transport.shutdownAndJoin();
    EXPECT_LT(Clock::now() - stopping, 2s);
}

} // namespace
