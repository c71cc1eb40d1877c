#pragma once

namespace TRLN_Communications {

// What a request waiting to be sent to a device does, which decides what a
// newer request for the same key does to it (WaitingRequests).
enum class RequestRole {
    // Acts each time it is sent (a key, a recall, a toggle, an event, a
    // dialled digit): every one waits and is sent.
    Action,
    // Sets the value of the parameter its key names: a newer value for the
    // same parameter replaces the one waiting, the latest wins.
    Value,
    // Asks the device for something: the same question while one waits
    // already adds nothing, the waiting one's answer answers both.
    Read,
};

} // namespace TRLN_Communications
