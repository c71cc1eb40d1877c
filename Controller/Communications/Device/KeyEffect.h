#pragma once

#include <string>

namespace TRLN_Communications {

// What a request of a key does to its device, as the family's request
// table records it. A read (a get, a meter, preset, scene or list request)
// only ever sends a request that asks; what a key does decides whether a
// read of it sends anything at all.
enum class KeyEffect {
    // Asks the device for something and changes nothing.
    Query,
    // Sets the value of the parameter the key names; a read of it asks
    // for that value where the family has a question for it.
    Value,
    // Acts each time it is sent: a key press, a toggle, a recall, a
    // transport or list move, a call action.
    Action,
    // A request the device makes on its own from what the device told it
    // (the album art at the address a player named); a read never sends
    // it, whatever it carries.
    Internal,
};

// One key of a family's request table and what it does. Where the keys
// are open-ended (device parameters, event commands), the table lists a
// key of each form its rule tells apart.
struct TableKey
{
    std::string key;
    KeyEffect effect;
};

} // namespace TRLN_Communications
