/*
 * Sorts an address into one form by a fixed chain of text tests in which the first match wins, and
 * derives from the form whether a request asks, writes a value or acts. effect() rests wholly on
 * form(), so a change in the order of the tests changes how requests are treated. The list from
 * keys() pairs sample addresses with the effect each must have.
 */
#include "Controller/Communications/ZK/ZKKeyTable.h"

#include "Controller/Communications/DAZ/DAZKeyTable.h"

namespace TRLN_Communications {

namespace {

// Matches anywhere in the text and heeds case, so "zk:setcallconfig vol" does not contain "ZK:".
bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

// Whether the address, after leading blanks, begins with `start`.
bool beginsWith(const std::string& address, const std::string& start)
{
    // An empty or all-blank address gives npos and matches nothing; compare() stops at the end of
    // an address shorter than `start`.
    const std::size_t first = address.find_first_not_of(" \t");
    return first != std::string::npos && address.compare(first, start.size(), start) == 0;
}

} // namespace

ZKKeyTable::Form ZKKeyTable::form(const std::string& address)
{
    if (DAZKeyTable::keyPrefixLength(address) > 0)
        return Form::ReportedKey;
    // Must follow the prefix test, because "@SCPMTR:ZK:InputPort 0 0" also holds "ZK:", and
    // precede the word tests, because "ZK:Mic/mute 0 0" holds "mute".
    if (contains(address, "ZK:"))
        return Form::Parameter;
    // Whole events are settled before the word tests: "event zk:setcallconfig "vol=5"" is an
    // action, although it contains "vol".
    if (beginsWith(address, "event "))
        return beginsWith(address, "event zk:get") ? Form::QueryEvent : Form::ActionEvent;
    if (contains(address, "mute"))
        return Form::MuteToggle;
    if (contains(address, "dnd"))
        return Form::DoNotDisturbToggle;
    if (contains(address, "vol"))
        return Form::CallVolume;
    if (contains(address, "bluetoothpairing"))
        return Form::BluetoothPairing;
    return Form::PlainEvent;
}

KeyEffect ZKKeyTable::effect(const std::string& address)
{
    switch (form(address)) {
    case Form::ReportedKey:
    case Form::QueryEvent:
        return KeyEffect::Query;
    case Form::Parameter:
    case Form::CallVolume:
    case Form::BluetoothPairing:
        return KeyEffect::Value;
    case Form::ActionEvent:
    case Form::MuteToggle:
    case Form::DoNotDisturbToggle:
    case Form::PlainEvent:
        break;
    }
    // A form added to the enum without a case above also ends here as an action.
    return KeyEffect::Action;
}

std::vector<TableKey> ZKKeyTable::keys()
{
    return {
        {"ZK:Mic/On 0 0", KeyEffect::Value},
        {"ZK:InputPort/Level 1 0", KeyEffect::Value},
        {"ZK:Mic/mute 0 0", KeyEffect::Value},
        {"@SCPMTR:ZK:InputPort 0 0", KeyEffect::Query},
        {"event zk:getcallstatus \"\"", KeyEffect::Query},
        {"event zk:getcallconfig \"\"", KeyEffect::Query},
        {"event zk:getbluetoothstatus \"\"", KeyEffect::Query},
        {"event zk:getcallcontacts 0", KeyEffect::Query},
        {"event zk:callaction \"hangup=sip2\"", KeyEffect::Action},
        {"event zk:setcallconfig \"dnd=on\"", KeyEffect::Action},
        {"event zk:setcallconfig \"vol=5\"", KeyEffect::Action},
        {"event zk:bluetoothpairing \"start\"", KeyEffect::Action},
        {"event zk:clearcallrecents \"\"", KeyEffect::Action},
        {"zk:setcallconfig mute", KeyEffect::Action},
        {"zk:setcallconfig dnd", KeyEffect::Action},
        {"zk:setcallconfig vol", KeyEffect::Value},
        {"zk:bluetoothpairing", KeyEffect::Value},
        {"zk:callaction \"offhook=sip1\"", KeyEffect::Action},
        {"zk:callaction sip1", KeyEffect::Action},
        {"@SCPZKContactsList:", KeyEffect::Query},
        {"@SCPZKRecentsList:", KeyEffect::Query},
        {"@SCPZKDialer:sip1", KeyEffect::Query},
        {"@SCPZKServerRegist:", KeyEffect::Query},
    };
}

} // namespace TRLN_Communications
