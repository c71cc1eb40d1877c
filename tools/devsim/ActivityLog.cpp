/*
 * Keeps the recorded lines and connection counts behind one mutex and lets other threads wait for
 * them. Every change is made under the lock and then announced on changed_, which all the waits
 * share and which wakes them to test their own condition again. A wait tests before it sleeps, so
 * what was recorded earlier counts too, and it returns false if the condition still fails at the
 * timeout.
 */
#include "tools/devsim/ActivityLog.h"

#include <algorithm>

namespace devsim {

void ActivityLog::recordLine(const std::string& line)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    // Notified after the lock is released, so a woken waiter need not block on it.
    changed_.notify_all();
}

std::vector<std::string> ActivityLog::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, which stays valid while other threads go on recording.
    return lines_;
}

bool ActivityLog::waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return hasLineStartingWith(prefix); });
}

bool ActivityLog::waitForExactLine(const std::string& line, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout,
                             [&] { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); });
}

bool ActivityLog::waitForLines(const std::function<bool(const std::vector<std::string>&)>& wanted,
                               std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // wanted runs with the mutex held, so it must not call this log's public methods, which would
    // lock it again.
    return changed_.wait_for(lock, timeout, [&] { return wanted(lines_); });
}

void ActivityLog::setClientCount(std::size_t count)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clientCount_ = count;
    }
    changed_.notify_all();
}

std::size_t ActivityLog::clientCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return clientCount_;
}

bool ActivityLog::waitForClientCount(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Needs the exact count, so a value that is soon replaced can be missed.
    return changed_.wait_for(lock, timeout, [&] { return clientCount_ == count; });
}

void ActivityLog::recordAccepted()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++acceptedCount_;
    }
    changed_.notify_all();
}

bool ActivityLog::waitForAcceptedCount(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // This count only grows, so reaching or passing the target is enough.
    return changed_.wait_for(lock, timeout, [&] { return acceptedCount_ >= count; });
}

// The caller must hold mutex_. An empty prefix matches any line, but not an empty log.
bool ActivityLog::hasLineStartingWith(const std::string& prefix) const
{
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    });
}

} // namespace devsim
