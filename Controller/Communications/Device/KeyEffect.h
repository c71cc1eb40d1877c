#pragma once

#include "Controller/Communications/Transport/RequestRole.h"

#include <string>

namespace TRLN_Communications {

// What a request of a key does to its device, as the family's request
// table records it, said once for every road: a read (a get, a meter,
// preset, scene or list request) only ever sends a request that asks; a
// set sends the key's own request (a value key its value, an action key
// its action, a query key its question) and nothing for an internal key;
// and a waiting request is merged with a newer one only as its key's
// effect allows (queueRole).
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
    // (the album art at the address a player named); no request of the
    // controller sends it, a read or a set, whatever it carries.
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

// The role a request of a key with this effect takes while it waits to be
// sent (WaitingRequests): a value is replaced by a newer value of its key,
// a question or the device's own fetch is asked once however often it
// waits, and an action is sent each time.
constexpr RequestRole queueRole(KeyEffect effect)
{
    switch (effect) {
    case KeyEffect::Value:
        return RequestRole::Value;
    case KeyEffect::Action:
        return RequestRole::Action;
    case KeyEffect::Query:
    case KeyEffect::Internal:
        break;
    }
    return RequestRole::Read;
}

} // namespace TRLN_Communications
