#include "Controller/WorkerStrand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kDeadline = 10s;

// Posts a marker handler and waits until the worker has run everything
// posted before it.
bool drained(WorkerStrand& worker)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    worker.post([done] { done->set_value(); });
    return finished.wait_for(kDeadline) == std::future_status::ready;
}

} // namespace

// Device threads post while the worker runs: every handler runs, one at a
// time, and each thread's handlers in the order it posted them. The
// handlers share plain (unsynchronised) state, as the controller's do.
TEST(WorkerStrand, HandlersFromManyThreadsRunOneAtATimeInEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    WorkerStrand worker;
    worker.start();

    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> inside {0};
    bool overlapped = false;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                worker.post([&, t, i] {
                    if (inside.fetch_add(1) != 0)
                        overlapped = true;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                    inside.fetch_sub(1);
                });
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    ASSERT_TRUE(drained(worker));
    worker.stop();

    EXPECT_FALSE(overlapped);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], i) << "thread " << t;
    }
}

// What was queued for a communication that ended never reaches the next
// one; what is posted afterwards does.
TEST(WorkerStrand, RetiredHandlersAreDroppedAndLaterOnesRunAfterARestart)
{
    WorkerStrand worker;
    std::vector<std::string> ran;
    worker.start();
    ASSERT_TRUE(drained(worker));
    worker.stop();

    worker.post([&] { ran.push_back("old run"); });
    worker.retire();
    worker.post([&] { ran.push_back("new run"); });
    worker.start();
    ASSERT_TRUE(drained(worker));
    worker.stop();

    EXPECT_EQ(ran, std::vector<std::string> {"new run"});
}

TEST(WorkerStrand, AThrowingHandlerEndsOnlyItself)
{
    WorkerStrand worker;
    worker.start();
    bool after = false;
    worker.post([] { throw std::runtime_error("lost event"); });
    worker.post([&] { after = true; });
    ASSERT_TRUE(drained(worker));
    worker.stop();
    EXPECT_TRUE(after);
}

// Stopping while a handler runs and others wait: whichever comes first, the
// handler ending or the stop, nothing is lost, run twice or reordered; what
// did not run before the stop runs after the next start.
TEST(WorkerStrand, StopKeepsTheWaitingHandlersInOrderForTheNextStart)
{
    WorkerStrand worker;
    worker.start();
    std::vector<int> ran;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    worker.post([&] {
        ran.push_back(0);
        started.set_value();
        released.wait();
    });
    for (int i = 1; i < 50; ++i)
        worker.post([&ran, i] { ran.push_back(i); });
    started.get_future().wait();
    std::thread stopper([&] { worker.stop(); });
    release.set_value();
    stopper.join();

    const std::vector<int> beforeRestart = ran;
    for (std::size_t i = 0; i < beforeRestart.size(); ++i)
        EXPECT_EQ(beforeRestart[i], static_cast<int>(i));
    worker.start();
    ASSERT_TRUE(drained(worker));
    worker.stop();
    ASSERT_EQ(ran.size(), 50u);
    for (std::size_t i = 0; i < ran.size(); ++i)
        EXPECT_EQ(ran[i], static_cast<int>(i));
}
