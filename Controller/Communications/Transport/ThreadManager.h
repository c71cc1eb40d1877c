#pragma once

#include "Controller/Communications/Transport/KeepAliveClock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include <boost/thread/thread.hpp>

namespace TRLN_Communications {

class IThreadManagerDelegate;

// The send thread and the receive thread of one transport. Each thread calls
// its delegate operation in a loop, pausing periodMs after each cycle (0: the
// next cycle starts at once). The owner can suspend, resume and stop both.
// A delegate with nothing due on the period's beat (see
// IThreadManagerDelegate::sendPause) makes its half sleep on past the period
// until its next poll is due or, for the send half, until wakeSendThread says
// work has come, so that a transport at rest does not wake for nothing.
//
// The send half may instead run as beats of a KeepAliveClock shared with
// other transports (setSendClock), with no thread of its own: its cycles
// then come at once when it starts or resumes and every period after, and
// a cycle that returns false is tried again shortly (the clock's kRetry).
//
// The two halves share no lock. The delegate is called with no lock held, so
// it may call suspendThread, resumeThread or stopThreads on this manager; it
// must never call terminate (or delete the manager), which joins the threads.
// No exception leaves a thread: a throwing delegate call counts as a failed
// cycle and the loop goes on after its pause. A thread the system cannot
// give makes run answer false; what did start runs until terminate.
class ThreadManager
{
public:
    explicit ThreadManager(IThreadManagerDelegate* delegate);
    virtual ~ThreadManager();

    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // Stores the periods and the start state; called once before run.
    virtual void setParameters(std::int32_t sendPeriodMs, std::int32_t receivePeriodMs, bool sendStartsSuspended);
    // Runs the send half as beats of `clock` instead of a thread of its own
    // (the pause observer and wakeSendThread then do not concern it);
    // before run only.
    void setSendClock(KeepAliveClock* clock) { sendClock_ = clock; }
    // Starts the threads that are not there yet: the receive thread first,
    // then the send thread (suspended at once when so configured). False
    // when a half could not be started (no thread, or the send clock could
    // not take it); the owner then terminates the manager, since the
    // transport cannot work on one half.
    virtual bool run();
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

    // Work for the send thread has come: a send half that sleeps past its
    // period starts its next cycle at once. A period wait under way still
    // runs to its end, so the period keeps pacing the cycles. Safe from any
    // thread, the delegate's own calls included.
    void wakeSendThread();

    enum class Side { Send, Receive };
    // Called on a half's thread each time it begins the pause after a cycle,
    // with the longest that pause may last (none: until it is woken). Set
    // before run; for counting the wake-ups a half would make.
    using PauseObserver = std::function<void(Side, std::optional<std::chrono::milliseconds>)>;
    void setPauseObserver(PauseObserver observer);

protected:
    virtual void runSendThread();
    virtual void runReceiveThread();

private:
    using Cycle = bool (IThreadManagerDelegate::*)();
    using PauseQuery = std::optional<std::chrono::milliseconds> (IThreadManagerDelegate::*)(std::chrono::milliseconds);

    struct Half
    {
        boost::thread thread;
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
        // Counts wakeSendThread calls: work arrived, so a pause past the
        // period ends (a period wait does not).
        std::uint64_t work = 0;
    };

    bool start(Half& half, void (ThreadManager::*body)());
    bool startSendBeats();
    bool sendBeat();
    void runLoop(Half& half, Side side, Cycle cycle, PauseQuery pauseQuery);
    bool callDelegate(Cycle cycle);
    std::optional<std::chrono::milliseconds> pauseAfter(bool worked, std::int32_t periodMs, PauseQuery pauseQuery);
    void setSuspended(Half& half, bool suspended);
    static void stop(Half& half);
    static void notify(Half& half);

    IThreadManagerDelegate* delegate_;
    Half send_;
    Half receive_;
    bool sendStartsSuspended_ = false;
    PauseObserver pauseObserver_;
    KeepAliveClock* sendClock_ = nullptr;
    // The send half's entry on sendClock_, once run added it; guarded by
    // send_.mutex.
    std::optional<KeepAliveClock::Id> sendBeat_;
};

} // namespace TRLN_Communications
