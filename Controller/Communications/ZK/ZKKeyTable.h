#pragma once

#include "Controller/Communications/Device/KeyEffect.h"

#include <string>
#include <vector>

namespace TRLN_Communications {

// The keys of a conference unit are open-ended; their form tells what they
// are and what a request of them does. This is the one place the unit's
// addresses are told apart: the request a set or a get builds, and the role
// it takes while it waits, both follow the form found here, tried in this
// order:
//   - an address with a DAZ key prefix "@NAME:" names a meter or a record
//     the unit reports (the contact book, the recent calls, a dialer's
//     state, the server registration): a query, which a set leaves alone;
//   - an address with "ZK:" names a parameter of the device: a set writes
//     its value, a get asks for it as any DAZ parameter;
//   - a whole event command ("event <name> ...") asks when its event is
//     one of the unit's "zk:get..." queries, and acts otherwise (a call
//     action, a call configuration, a pairing); a set sends it as it
//     stands, a get only when it asks;
//   - a call setting with "mute" or "dnd" toggles it each time (an action);
//     one with "vol" sets the call volume, one with "bluetoothpairing"
//     starts or stops the pairing (values);
//   - any other address is sent as an event of its own (an action).
class ZKKeyTable
{
public:
    enum class Form {
        ReportedKey,
        Parameter,
        QueryEvent,
        ActionEvent,
        MuteToggle,
        DoNotDisturbToggle,
        CallVolume,
        BluetoothPairing,
        PlainEvent,
    };

    // The form of the address.
    static Form form(const std::string& address);
    // What a request of the address does, by its form.
    static KeyEffect effect(const std::string& address);
    // A key of each form the rule tells apart, with what it does.
    static std::vector<TableKey> keys();
};

} // namespace TRLN_Communications
