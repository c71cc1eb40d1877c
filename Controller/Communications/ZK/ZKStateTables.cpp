/*
 * Translates the telephone's state words into small indexes and the indexes into display texts,
 * through constant tables. A word's position in its table is its index, so an index has a meaning
 * only with the display function of the same table. Unknown words give nullopt, and an index
 * outside the table gives an empty text. Registration codes take a path of their own: the own id
 * for 200, then single codes, then ranges.
 */
#include "Controller/Communications/ZK/ZKStateTables.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <utility>

namespace TRLN_Communications {

namespace {

struct State
{
    const char* state;
    const char* display;
};

// The position is the input index and both arrays follow the same order. The SIP lines must stay
// the first two entries, since isSipLine() tests only for an index below 2.
const std::array<const char*, ZKStateTables::kInputCount> inputs = {"sip1", "sip2", "usb", "bt", "aux"};
const std::array<const char*, ZKStateTables::kInputCount> switches = {"sip1input", "sip2input", "usbinput",
                                                                      "btinput", "auxinput"};

// kCallActive relies on "active" staying at position 4, so nothing can be inserted before it. Mute
// and conference variants have indexes of their own but share a display text: "active" is 4 and
// "active/mute" is 5, and both show ACTIVE.
const std::array<State, 22> callStates = {{
    {"idle", "IDLE"},
    {"calling", "CALLING"},
    {"calling/mute", "CALLING"},
    {"failed", "FAILED"},
    {"active", "ACTIVE"},
    {"active/mute", "ACTIVE"},
    {"incoming", "INCOMING"},
    {"incoming/mute", "INCOMING"},
    {"onhold", "ONHOLD"},
    {"onhold/mute", "ONHOLD"},
    {"music", "MUSIC"},
    {"music/mute", "MUSIC"},
    {"inconference_calling", "CALLING"},
    {"inconference_calling/mute", "CALLING"},
    {"inconference_active", "ACTIVE"},
    {"inconference_active/mute", "ACTIVE"},
    {"inconference_incoming", "INCOMING"},
    {"inconference_incoming/mute", "INCOMING"},
    {"inconference_onhold", "ONHOLD"},
    {"inconference_onhold/mute", "ONHOLD"},
    {"inconference_music", "MUSIC"},
    {"inconference_music/mute", "MUSIC"},
}};

const std::array<State, 3> conferenceStates = {{{"idle", "IDLE"}, {"active", "ACTIVE"}, {"onhold", "ONHOLD"}}};

// kBluetoothPairing is 3 and relies on "pairing" staying the fourth entry.
const std::array<State, 4> bluetoothStates = {
    {{"disable", "DISABLE"}, {"idle", "IDLE"}, {"connected", "CONNECTED"}, {"pairing", "PAIRING"}}};

template <class Table>
std::optional<int> indexOf(const Table& table, const std::string& state)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const State& entry) { return state == entry.state; });
    if (found == std::end(table))
        return std::nullopt;
    return static_cast<int>(found - std::begin(table));
}

template <class Table>
const char* displayOf(const Table& table, int index)
{
    // The negative test comes before the cast, which would turn -1 into a huge index. For the call
    // states 21 is the last valid index and 22 gives "".
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(table))
        return "";
    return table[static_cast<std::size_t>(index)].display;
}

} // namespace

const char* ZKStateTables::inputName(std::size_t input)
{
    return input < inputs.size() ? inputs[input] : "";
}

std::optional<std::size_t> ZKStateTables::inputIndex(const std::string& name)
{
    const auto found = std::find(inputs.begin(), inputs.end(), name);
    if (found == inputs.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - inputs.begin());
}

bool ZKStateTables::isSwitchName(const std::string& name)
{
    return std::find(switches.begin(), switches.end(), name) != switches.end();
}

bool ZKStateTables::isSipLine(std::size_t input)
{
    return input < 2;
}

std::optional<int> ZKStateTables::callStateIndex(const std::string& state)
{
    return indexOf(callStates, state);
}

const char* ZKStateTables::callStateDisplay(int index)
{
    return displayOf(callStates, index);
}

std::optional<int> ZKStateTables::conferenceStateIndex(const std::string& state)
{
    return indexOf(conferenceStates, state);
}

const char* ZKStateTables::conferenceStateDisplay(int index)
{
    return displayOf(conferenceStates, index);
}

std::optional<int> ZKStateTables::bluetoothStateIndex(const std::string& state)
{
    return indexOf(bluetoothStates, state);
}

const char* ZKStateTables::bluetoothStateDisplay(int index)
{
    return displayOf(bluetoothStates, index);
}

std::string ZKStateTables::registrationText(int code, const std::string& ownId)
{
    static const std::map<int, const char*> exact = {
        {0, "Unregistered"},  {400, "Bad Request"}, {401, "Unauthorized"},
        {402, "Payment Required"}, {403, "Forbidden"}, {404, "Invalid User"},
        {407, "Proxy Authorization Required"}, {408, "Timeout"}, {999, "Registering"},
    };
    if (code == 200)
        return ownId;
    // The single codes and the ranges do not overlap: the client range begins at 409, just above
    // the last single code of that hundred, 408.
    if (const auto found = exact.find(code); found != exact.end())
        return found->second;
    static const std::array<std::pair<int, const char*>, 4> ranges = {
        {{300, "Redirect Failure"}, {409, "Client Failure"}, {500, "Server Failure"}, {600, "Global Failure"}}};
    for (const auto& [first, text] : ranges) {
        // The range ends with the hundred it starts in: 409 gives 409 - 9 + 99 = 499, so 486 reads
        // "Client Failure".
        const int last = first - first % 100 + 99;
        if (code >= first && code <= last)
            return text;
    }
    // Reached by codes that no table covers, such as 100 or 700.
    return "Failed";
}

} // namespace TRLN_Communications
