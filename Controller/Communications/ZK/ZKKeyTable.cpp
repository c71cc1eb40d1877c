#include "Controller/Communications/ZK/ZKKeyTable.h"

namespace TRLN_Communications {

namespace {

bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

// Whether the address, after leading blanks, begins with `start`.
bool beginsWith(const std::string& address, const std::string& start)
{
    const std::size_t first = address.find_first_not_of(" \t");
    return first != std::string::npos && address.compare(first, start.size(), start) == 0;
}

} // namespace

bool ZKKeyTable::isParameter(const std::string& address)
{
    return contains(address, "ZK:");
}

KeyEffect ZKKeyTable::effect(const std::string& address)
{
    if (isParameter(address))
        return KeyEffect::Value;
    if (beginsWith(address, "event "))
        return beginsWith(address, "event zk:get") ? KeyEffect::Query : KeyEffect::Action;
    if (contains(address, "mute") || contains(address, "dnd"))
        return KeyEffect::Action;
    if (contains(address, "vol") || contains(address, "bluetoothpairing"))
        return KeyEffect::Value;
    return KeyEffect::Action;
}

std::vector<TableKey> ZKKeyTable::keys()
{
    return {
        {"ZK:Mic/On 0 0", KeyEffect::Value},
        {"ZK:InputPort/Level 1 0", KeyEffect::Value},
        {"@SCPMTR:ZK:InputPort 0 0", KeyEffect::Value},
        {"event zk:getcallstatus \"\"", KeyEffect::Query},
        {"event zk:getcallconfig \"\"", KeyEffect::Query},
        {"event zk:getbluetoothstatus \"\"", KeyEffect::Query},
        {"event zk:getcallcontacts 0", KeyEffect::Query},
        {"event zk:callaction \"hangup=sip2\"", KeyEffect::Action},
        {"event zk:setcallconfig \"dnd=on\"", KeyEffect::Action},
        {"event zk:bluetoothpairing \"start\"", KeyEffect::Action},
        {"event zk:clearcallrecents \"\"", KeyEffect::Action},
        {"zk:setcallconfig mute", KeyEffect::Action},
        {"zk:setcallconfig dnd", KeyEffect::Action},
        {"zk:setcallconfig vol", KeyEffect::Value},
        {"zk:bluetoothpairing", KeyEffect::Value},
        {"zk:callaction \"offhook=sip1\"", KeyEffect::Action},
        {"zk:callaction sip1", KeyEffect::Action},
        {"@SCPZKContactsList:", KeyEffect::Action},
        {"@SCPZKRecentsList:", KeyEffect::Action},
        {"@SCPZKDialer:sip1", KeyEffect::Action},
        {"@SCPZKServerRegist:", KeyEffect::Action},
    };
}

} // namespace TRLN_Communications
