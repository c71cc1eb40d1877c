// The KXC transport: one request at a time on one connection, duplicates
// dropped, status cycles asked for when idle, failures reported once.

#include "Controller/Communications/KXC/IKXCHttpCommDelegate.h"
#include "Controller/Communications/KXC/KXCHTTPClientCommunication.h"
#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "tests/Support/LoopbackTcpPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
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
class TransportWatcher : public ICommunicationDelegate, public IKXCHttpCommDelegate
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

} // namespace
