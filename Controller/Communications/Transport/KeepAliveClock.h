#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include <boost/thread/thread.hpp>

namespace TRLN_Communications {

// Paces the periodic beats of many links (their keep-alives) on one thread,
// so that links at rest do not each keep a thread that wakes once per
// period: the clock wakes when the earliest beat is due and runs, one after
// the other, every beat due by then or within kGather after it. The beats
// of a round are next due together, one period after the earliest of them
// was due (one period after the round when that fell behind): a beat
// gathered early moves to that phase once, so the links of a process at
// rest keep sharing their wake-ups. A beat thus never comes later for the
// gathering, only earlier: at most kGather before its period has passed.
// (Gathering every link into one round per period would not pay: the
// answers of all of them then wake all their receive threads at once.)
//
// A beat runs on the clock's thread without the clock's lock, so it may call
// any member but remove on its own entry. It should not wait: a beat that
// cannot do its work at once returns false and is run again kRetry later.
// Two beats of one entry never overlap.
class KeepAliveClock
{
public:
    using Clock = std::chrono::steady_clock;
    using Beat = std::function<bool()>;
    using Id = std::uint64_t;

    // Beats due this soon after the earliest go with it.
    static constexpr std::chrono::milliseconds kGather{250};
    // When a beat that could not be done is tried again.
    static constexpr std::chrono::milliseconds kRetry{50};

    // The clock of the process's links; its thread starts with the first
    // entry and runs until the process ends.
    static KeepAliveClock& shared();

    // A clock reading `now`; with `ownThread` false no thread runs the beats
    // and runDue does (for tests).
    explicit KeepAliveClock(std::function<Clock::time_point()> now = Clock::now, bool ownThread = true);
    ~KeepAliveClock();

    KeepAliveClock(const KeepAliveClock&) = delete;
    KeepAliveClock& operator=(const KeepAliveClock&) = delete;

    // A new entry whose first beat is due at once (when it is resumed, if
    // it starts suspended) and then every `period`. None, and no entry,
    // when the clock's thread is not running and cannot be started; a
    // later add tries again.
    std::optional<Id> add(std::chrono::milliseconds period, Beat beat, bool suspended);
    // A suspended entry has no beats; resuming one makes its next beat due
    // at once.
    void setSuspended(Id id, bool suspended);
    // The entry has no further beats; never waits, so a beat may stop its
    // own entry.
    void stop(Id id);
    // Stops the entry, waits for a beat of it in progress to end and forgets
    // it. Never from a beat of that entry.
    void remove(Id id);

    // Runs every beat due by `now` or within kGather after it, on the
    // calling thread, and answers when the next beat is due (none: no entry
    // has one). The clock's own thread does this in a loop.
    std::optional<Clock::time_point> runDue(Clock::time_point now);

private:
    struct Entry
    {
        std::chrono::milliseconds period;
        Beat beat;
        Clock::time_point due;
        bool suspended = false;
        bool stopped = false;
        bool running = false;
    };

    std::optional<Clock::time_point> runDueLocked(std::unique_lock<std::mutex>& lock, Clock::time_point now);
    std::optional<Clock::time_point> nextDueLocked() const;
    // Whether the beats have a thread to run them (or need none).
    bool startThreadLocked();
    void run();

    const std::function<Clock::time_point()> m_now;
    const bool m_ownThread;
    std::mutex m_mutex;
    // Wakes the clock's thread: an entry's beat became due earlier.
    std::condition_variable m_changed;
    // Wakes remove: a beat ended.
    std::condition_variable m_beatEnded;
    std::map<Id, Entry> m_entries;
    Id m_nextId = 1;
    bool m_rescheduled = false;
    bool m_quit = false;
    boost::thread m_thread;
};

} // namespace TRLN_Communications
