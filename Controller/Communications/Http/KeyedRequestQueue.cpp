#include "Controller/Communications/Http/KeyedRequestQueue.h"

#include <algorithm>

namespace TRLN_Communications {

bool KeyedRequestQueue::push(Request request)
{
    std::lock_guard<std::mutex> guard(lock_);
    const bool waiting = std::any_of(requests_.begin(), requests_.end(),
                                     [&](const Request& queued) { return queued.text == request.text; });
    if (waiting)
        return false;
    requests_.push_back(std::move(request));
    return true;
}

std::optional<KeyedRequestQueue::Request> KeyedRequestQueue::take()
{
    std::lock_guard<std::mutex> guard(lock_);
    if (requests_.empty())
        return std::nullopt;
    Request oldest = std::move(requests_.front());
    requests_.pop_front();
    return oldest;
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

} // namespace TRLN_Communications
