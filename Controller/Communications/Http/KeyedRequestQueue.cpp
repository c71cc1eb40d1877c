/*
 * Puts one mutex around WaitingRequests and adds a latch for overflow. Each method holds the lock
 * for its whole body, so push() tests and changes latch and queue in one step.
 */
#include "Controller/Communications/Http/KeyedRequestQueue.h"

namespace TRLN_Communications {

bool KeyedRequestQueue::push(Request request, RequestRole role)
{
    using Outcome = WaitingRequests<Request>::Outcome;
    std::lock_guard<std::mutex> guard(lock_);
    if (overflowed_)
        return false;
    switch (requests_.push(role, std::move(request))) {
    case Outcome::AlreadyWaiting:
        return false;
    case Outcome::OverBound:
        // The latch is never reset. This one push returns true so that the caller wakes the thread
        // that must notice the overflow.
        overflowed_ = true;
        requests_.clear();
        return true;
    default:
        return true;
    }
}

std::optional<KeyedRequestQueue::Request> KeyedRequestQueue::take()
{
    std::lock_guard<std::mutex> guard(lock_);
    return requests_.take();
}

bool KeyedRequestQueue::empty() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return requests_.empty();
}

std::size_t KeyedRequestQueue::size() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return requests_.size();
}

bool KeyedRequestQueue::overflowed() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return overflowed_;
}

} // namespace TRLN_Communications
