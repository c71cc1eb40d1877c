#pragma once

#include "Controller/Communications/Device/KeyEffect.h"

#include <string>
#include <vector>

namespace TRLN_Communications {

// The keys of a conference unit are open-ended; their form tells what they
// do, tried in this order:
//   - an address with "ZK:" names a parameter of the device: a set writes
//     its value, a get asks for it as any DAZ parameter;
//   - a whole event command ("event <name> ...") asks when its event is
//     one of the unit's "zk:get..." queries, and acts otherwise (a call
//     action, a call configuration, a pairing);
//   - a call setting with "mute" or "dnd" toggles it each time (an action);
//     one with "vol" sets the call volume, one with "bluetoothpairing"
//     starts or stops the pairing (values);
//   - any other address is sent as an event of its own (an action).
class ZKKeyTable
{
public:
    // What a request of the address does, by its form.
    static KeyEffect effect(const std::string& address);
    // Whether the address names a parameter of the device ("ZK:").
    static bool isParameter(const std::string& address);
    // A key of each form the rule tells apart, with what it does.
    static std::vector<TableKey> keys();
};

} // namespace TRLN_Communications
