#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace TRLN_Communications {

class IThreadManagerDelegate;

// The send thread and the receive thread of one transport. Each thread calls
// its delegate operation in a loop, pausing periodMs after each cycle (0: the
// next cycle starts at once). The owner can suspend, resume and stop both.
//
// The two halves share no lock. The delegate is called with no lock held, so
// it may call suspendThread, resumeThread or stopThreads on this manager; it
// must never call terminate (or delete the manager), which joins the threads.
// No exception leaves a thread: a throwing delegate call counts as a failed
// cycle and the loop goes on after its pause.
class ThreadManager
{
public:
    explicit ThreadManager(IThreadManagerDelegate* delegate);
    virtual ~ThreadManager();

    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // Stores the periods and the start state; called once before run.
    virtual void setParameters(std::int32_t sendPeriodMs, std::int32_t receivePeriodMs, bool sendStartsSuspended);
    // Starts the threads that are not there yet: the receive thread first,
    // then the send thread (suspended at once when so configured).
    virtual void run();
    // Stops both threads and joins them: the send thread first, then the
    // receive thread. Waits for a delegate call in progress to return. Safe
    // without run and when called twice.
    virtual void terminate();
    // Both halves pause before their next cycle; a period wait ends at once.
    virtual void suspendThread();
    // Suspended halves start their next cycle at once.
    virtual void resumeThread();

    // Tells both threads to end after their current cycle, without waking or
    // joining them; terminate joins them later. Never blocks on a thread, so
    // the threads themselves may call it.
    void stopThreads();

protected:
    virtual void runSendThread();
    virtual void runReceiveThread();

private:
    using Cycle = bool (IThreadManagerDelegate::*)();

    struct Half
    {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable condition;
        bool running = true;
        bool suspended = false;
        // Mirrors `suspended` for a look without the mutex: resuming a half
        // that is not suspended, the common case, takes no lock.
        std::atomic<bool> maybeSuspended{false};
        // Set by stopThreads: run does not start this half any more.
        bool stopped = false;
        std::int32_t periodMs = 0;
        // Counts the notifications, so that a wake-up sent while the thread
        // was busy in its delegate call still cuts the following pause short.
        std::uint64_t wakeups = 0;
    };

    void start(Half& half, void (ThreadManager::*body)());
    void runLoop(Half& half, Cycle cycle);
    bool callDelegate(Cycle cycle);
    static void setSuspended(Half& half, bool suspended);
    static void stop(Half& half);
    static void notify(Half& half);

    IThreadManagerDelegate* delegate_;
    Half send_;
    Half receive_;
    bool sendStartsSuspended_ = false;
};

} // namespace TRLN_Communications
