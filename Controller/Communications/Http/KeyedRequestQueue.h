#pragma once

#include "Controller/Communications/Transport/RequestRole.h"
#include "Controller/Communications/Transport/WaitingRequests.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace TRLN_Communications {

// The requests a device transport has yet to send, oldest first, each with
// the address key its reply belongs to. Safe to use from any thread.
//
// What a request does decides what a newer one does to it (WaitingRequests):
// a read whose text is already waiting adds nothing, so repeated poll
// cycles never pile up behind a slow device; a value replaces the value
// waiting under the same key and waits at the end; every action waits. What
// waits is bounded by the memory it takes: when a request would take it
// beyond kMaxWaitingBytes, the requests can no longer all go out as they
// were made, so the queue drops what waits, refuses every later request
// and counts as overflowed; the transport then fails, as after an exchange
// that failed, and its device is reported lost and read again when it
// reconnects.
class KeyedRequestQueue
{
public:
    struct Request
    {
        std::string key;
        std::string text;
        std::size_t bodyLimit = 0; // the largest reply body accepted

        // A value's parameter is its key; a read is the same read when its
        // text is, whatever its key.
        std::string_view indexKey(RequestRole role) const { return role == RequestRole::Read ? text : key; }
        std::array<const std::string*, 2> strings() const { return {&key, &text}; }
    };

    // The most memory the waiting requests take at one time, counted as
    // WaitingRequests counts it.
    static constexpr std::size_t kMaxWaitingBytes = 16 * 1024 * 1024;

    // True when the send thread has something new to do: the request waits,
    // or the queue overflowed with it. False when the same read waits
    // already, and once the queue has overflowed.
    bool push(Request request, RequestRole role = RequestRole::Read);
    // Takes the oldest request out; none when the queue is empty.
    std::optional<Request> take();
    bool empty() const;
    std::size_t size() const;
    // Whether a request was refused because of the bound.
    bool overflowed() const;

private:
    mutable std::mutex lock_;
    WaitingRequests<Request> requests_{kMaxWaitingBytes};
    bool overflowed_ = false;
};

} // namespace TRLN_Communications
