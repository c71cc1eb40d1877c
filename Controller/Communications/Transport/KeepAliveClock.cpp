/*
 * Runs the periodic callbacks of many entries from one map guarded by one mutex. The loop in run
 * gathers what is due, calls each beat with the mutex released, works out the earliest next due
 * time and sleeps until then, or until an add or a resume makes a beat due sooner. The other calls
 * change the map and its flags under the same mutex, so they may come from any thread. The running
 * flag joins the two sides: it is set before the mutex is released for a beat, and remove waits
 * for it to clear before erasing the entry.
 */
#include "Controller/Communications/Transport/KeepAliveClock.h"

#include "Platform/ThreadLauncher.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace TRLN_Communications {

// Never destroyed: links of objects destroyed at exit may still remove
// their entries, and the thread is left waiting when the process ends.
KeepAliveClock& KeepAliveClock::shared()
{
    static KeepAliveClock* const clock = new KeepAliveClock;
    return *clock;
}

KeepAliveClock::KeepAliveClock(std::function<Clock::time_point()> now, bool ownThread)
    : m_now(std::move(now))
    , m_ownThread(ownThread)
{
}

KeepAliveClock::~KeepAliveClock()
{
    {
        // The flag changes under the mutex, so run cannot test it, miss the change and then sleep
        // through the notify. The block ends before the join because run needs the mutex to leave
        // its wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

std::optional<KeepAliveClock::Id> KeepAliveClock::add(std::chrono::milliseconds period, Beat beat, bool suspended)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!startThreadLocked())
        return std::nullopt;
    const Id id = m_nextId++;
    m_entries.emplace(id, Entry{period, std::move(beat), m_now(), suspended});
    if (!suspended) {
        m_rescheduled = true;
        m_changed.notify_all();
    }
    return id;
}

void KeepAliveClock::setSuspended(Id id, bool suspended)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(id);
    // Resuming an entry that is not suspended ends here, so repeated resumes do not pull its next
    // beat forward.
    if (found == m_entries.end() || found->second.suspended == suspended)
        return;
    found->second.suspended = suspended;
    if (!suspended) {
        found->second.due = m_now();
        m_rescheduled = true;
        m_changed.notify_all();
    }
}

void KeepAliveClock::stop(Id id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(id);
    if (found != m_entries.end())
        found->second.stopped = true;
}

void KeepAliveClock::remove(Id id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    found->second.stopped = true;
    // The wait gives up the mutex, which the beat's thread needs to clear running. Because stopped
    // is already set, no new beat of the entry starts in the meantime.
    m_beatEnded.wait(lock, [&] { return !found->second.running; });
    m_entries.erase(found);
}

std::optional<KeepAliveClock::Clock::time_point> KeepAliveClock::runDue(Clock::time_point now)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return runDueLocked(lock, now);
}

std::optional<KeepAliveClock::Clock::time_point> KeepAliveClock::runDueLocked(std::unique_lock<std::mutex>& lock,
                                                                              Clock::time_point now)
{
    // Ids are kept rather than iterators, since a beat may remove other entries while the mutex is
    // released.
    std::vector<Id> due;
    // The earliest of the round: the beats gathered with it take its phase.
    Clock::time_point phase = Clock::time_point::max();
    for (const auto& [id, entry] : m_entries) {
        if (!entry.suspended && !entry.stopped && !entry.running && entry.due <= now + kGather) {
            due.push_back(id);
            phase = std::min(phase, entry.due);
        }
    }
    for (const Id id : due) {
        // An entry removed, stopped or suspended by an earlier beat of this
        // round is left alone.
        const auto found = m_entries.find(id);
        if (found == m_entries.end() || found->second.suspended || found->second.stopped)
            continue;
        Entry& entry = found->second;
        const Clock::time_point scheduled = entry.due;
        // While this is set, the reference to the entry stays good without the mutex: map nodes do
        // not move, and remove does not erase a running entry.
        entry.running = true;
        lock.unlock();
        bool done = true;
        try {
            done = entry.beat();
        } catch (...) {
            // Nothing may escape the clock's thread; the beat counts as done.
        }
        lock.lock();
        entry.running = false;
        m_beatEnded.notify_all();
        if (!done) {
            entry.due = now + kRetry;
            continue;
        }
        // A resume while the beat ran asked for the next one at once.
        if (entry.due != scheduled)
            continue;
        // With a period of 5000 ms, beats due at 1000 and 1200 that run in a round at 1000 are
        // both next due at 6000. Had the round come at 6500, 6000 would be past already, and they
        // would be due at 11500 instead of running again to catch up.
        entry.due = phase + entry.period;
        if (entry.due <= now)
            entry.due = now + entry.period;
    }
    return nextDueLocked();
}

std::optional<KeepAliveClock::Clock::time_point> KeepAliveClock::nextDueLocked() const
{
    std::optional<Clock::time_point> next;
    for (const auto& [id, entry] : m_entries) {
        if (!entry.suspended && !entry.stopped && !entry.running && (!next || entry.due < *next))
            next = entry.due;
    }
    return next;
}

bool KeepAliveClock::startThreadLocked()
{
    if (m_ownThread && !m_thread.joinable())
        m_thread = Platform::ThreadLauncher::start([this] { run(); });
    return !m_ownThread || m_thread.joinable();
}

void KeepAliveClock::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        // Cleared before the round: an add or a resume made while a beat runs unlocked sets it
        // again, and the wait below then returns at once for another round.
        m_rescheduled = false;
        const std::optional<Clock::time_point> next = runDueLocked(lock, m_now());
        const auto woken = [this] { return m_quit || m_rescheduled; };
        if (next)
            m_changed.wait_until(lock, *next, woken);
        else
            m_changed.wait(lock, woken);
    }
}

} // namespace TRLN_Communications
