#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace TRLN_Communications {

// The requests an HTTP device transport has yet to send, oldest first, each
// with the address key its reply belongs to. A request whose text is
// already waiting is dropped, so repeated poll cycles never pile up behind
// a slow device. Safe to use from any thread.
class KeyedRequestQueue
{
public:
    struct Request
    {
        std::string key;
        std::string text;
        std::size_t bodyLimit = 0; // the largest reply body accepted
    };

    // False when a request with the same text is waiting (the key is not
    // compared); then nothing is added.
    bool push(Request request);
    // Takes the oldest request out; none when the queue is empty.
    std::optional<Request> take();
    bool empty() const;
    std::size_t size() const;

private:
    mutable std::mutex lock_;
    std::deque<Request> requests_;
};

} // namespace TRLN_Communications
