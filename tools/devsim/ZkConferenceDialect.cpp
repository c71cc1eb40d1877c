/*
 * Acts as a telephone whose calls exist only as state words, one per input in lines_. answer()
 * takes the "zk:" commands and either reads a table or hands over to callAction() and
 * setCallConfig(). Call changes pass through changeState(), which stores the state first and then
 * queues the event and a meter line built from all lines. endCall() also moves the finished call
 * into recents_. absorb() takes over states from outside through the same lines_ but queues
 * nothing.
 */
#include "tools/devsim/ZkConferenceDialect.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace devsim {

namespace {

// The status text lists the inputs in this order; the map lines_ would give them alphabetically.
const char* const kInputs[] = {"sip1", "sip2", "usb", "bt", "aux"};
const char* const kInvalid = "ERROR event InvalidArgument";
constexpr int kRecentCapacity = 100;
constexpr unsigned kTalkingLevel = 0x60;
constexpr std::size_t kMeterLevels = 8;

// Where each input's level lies in the input-port meter.
std::size_t levelIndexOf(const std::string& input)
{
    // Positions not named here (1, 3 and 7) stay 0 in the meter. An input added to kInputs needs
    // an entry too, because at() throws for an unknown name.
    static const std::map<std::string, std::size_t> levels = {
        {"bt", 0}, {"aux", 2}, {"sip1", 4}, {"sip2", 5}, {"usb", 6}};
    return levels.at(input);
}

// A held call does not count as talking, whether it is in the conference or not.
bool isTalking(const std::string& state)
{
    return state == "active" || state == "inconference_active";
}

// The whole text must be a number that fits an int: "12" gives 12, while "", "12a" and "+5" give
// nothing. "-1" passes, so callers check the range where it matters.
std::optional<int> numberOf(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "key=value", the value in quotes (its quotes and backslashes escaped) when
// it holds a comma or a quote.
std::string pair(const std::string& key, const std::string& value)
{
    // A backslash alone also calls for quotes, since it has to be escaped inside them.
    if (value.find_first_of(",\"\\") == std::string::npos)
        return key + "=" + value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return key + "=" + quoted + "\"";
}

// The time stamp of a call: minutes after 09:30 on one fixed day.
std::string callTime(int call)
{
    // Call 4 gives 570 + 4 = 574 minutes, so 09:34 and "20240315093400". The hour wraps at 24
    // while the date stays.
    const int minutes = 9 * 60 + 30 + call;
    char text[32];
    std::snprintf(text, sizeof text, "20240315%02d%02d00", (minutes / 60) % 24, minutes % 60);
    return text;
}

} // namespace

// latestRecent_ must start at the highest key of recents_, because endCall() counts on from it:
// the first call to end becomes number 4.
ZkConferenceDialect::ZkConferenceDialect()
    : config_{{"mute", "off"}, {"vol", "5"}, {"dnd", "off"}}
    , contacts_{{0, {"Berg, Anna", "0170111", "0301234", ""}},
                {1, {"Chen Li", "0170222", "", "0402222"}},
                {7, {"Dorn", "", "0309999", ""}}}
    , recents_{{1, {"0301234", "incoming", "20240314081500", "000512"}},
               {2, {"0555999", "missed", "20240314120000", "000000"}},
               {3, {"0402222", "outgoing", "20240315093000", "001005"}}}
    , latestRecent_(3)
{
    // Gives each input its line up front; callAction() and absorb() accept just the names found in
    // lines_.
    for (const char* input : kInputs)
        lines_[input] = Line();
}

bool ZkConferenceDialect::answer(const Words& args, Response& response)
{
    // False leaves a command without the "zk:" prefix to others. With the prefix the answer is
    // true even for an unknown name, which gets the error reply.
    if (args.empty() || args[0].text.rfind("zk:", 0) != 0)
        return false;
    const std::string& name = args[0].text;
    const std::string text = args.size() > 1 ? args[1].text : std::string();
    if (name == "zk:getcallstatus") {
        reply(name, statusText(), response);
    } else if (name == "zk:getcallconfig") {
        reply(name, configText(), response);
    } else if (name == "zk:getbluetoothstatus") {
        reply(name, bluetooth_, response);
    } else if (name == "zk:getlatestcallrecentindex") {
        reply(name, std::to_string(latestRecent_), response);
    } else if (name == "zk:getcallcontacts") {
        const std::optional<int> slot = numberOf(text);
        if (!slot || *slot < 0 || *slot >= static_cast<int>(kContactSlots))
            response.replies.push_back(kInvalid);
        else
            reply(name, contactRow(text), response);
    } else if (name == "zk:getcallrecents") {
        // Unlike contact slots, numbers are not held to a range: one without a call gets an empty
        // row. The check is still needed, as recentRow() uses the parsed number unasked.
        if (!numberOf(text))
            response.replies.push_back(kInvalid);
        else
            reply(name, recentRow(text), response);
    } else if (name == "zk:callaction") {
        callAction(text, response);
    } else if (name == "zk:setcallconfig") {
        setCallConfig(text, response);
    } else if (name == "zk:bluetoothpairing") {
        // Any text other than "start" ends the pairing.
        bluetooth_ = text == "start" ? "pairing" : "idle";
        reply(name, text, response);
        notify("zk:bluetoothstatus", bluetooth_, response);
    } else if (name == "zk:clearcallrecents") {
        recents_.clear();
        // Numbering starts over, so the next call to end is number 1.
        latestRecent_ = 0;
        reply(name, std::string(), response);
    } else {
        response.replies.push_back(kInvalid);
    }
    return true;
}

void ZkConferenceDialect::absorb(const Words& words)
{
    if (words.size() < 4 || words[0].text != "NOTIFY" || words[1].text != "event"
        || words[2].text != "zk:changedcallstatus")
        return;
    // "sip1=incoming,sip1number=0301234" sets the state and direction of sip1, then its number.
    // Keys that fit neither form are skipped.
    for (const auto& [key, value] : pairsOf(words[3].text)) {
        const auto line = lines_.find(key);
        if (line != lines_.end()) {
            line->second.state = value;
            if (value == "incoming")
                line->second.direction = "incoming";
        } else if (key.size() > 6 && key.compare(key.size() - 6, 6, "number") == 0) {
            // Cuts the six letters of "number" off: "sip1number" leaves "sip1". The length test
            // above makes sure something is left.
            const auto numbered = lines_.find(key.substr(0, key.size() - 6));
            if (numbered != lines_.end())
                numbered->second.number = value;
        }
    }
}

// "dial=sip1:0301234", "hangup=sip1", "offhook=sip1", "holdorresume=sip1",
// "joinorsplit=sip1", "dtmf=sip1:5".
void ZkConferenceDialect::callAction(const std::string& action, Response& response)
{
    const std::size_t equals = action.find('=');
    const std::string verb = action.substr(0, equals);
    const std::string target = equals == std::string::npos ? std::string() : action.substr(equals + 1);
    const std::size_t colon = target.find(':');
    const std::string input = target.substr(0, colon);
    const auto line = lines_.find(input);
    // An action without '=' ends here too: its target is empty, and no line has an empty name.
    if (line == lines_.end()) {
        response.replies.push_back(kInvalid);
        return;
    }
    // The reply comes before the effects. A verb that does not fit the line's state, such as
    // "offhook" on an idle line, is confirmed but changes nothing; "dtmf" has no effect at all.
    reply("zk:callaction", action, response);
    const std::string state = line->second.state;
    if (verb == "dial" && colon != std::string::npos) {
        line->second.number = target.substr(colon + 1);
        line->second.direction = "outgoing";
        // Both steps are announced, each with its own meter line: level 0 for this input while
        // calling, 0x60 once active.
        changeState(input, "calling", response);
        changeState(input, "active", response);
    } else if (verb == "hangup") {
        endCall(input, response);
    } else if (verb == "offhook" && state == "incoming") {
        changeState(input, "active", response);
    } else if (verb == "holdorresume" && (isTalking(state) || state.find("onhold") != std::string::npos)) {
        // The conference prefix is kept, so "inconference_active" becomes "inconference_onhold"
        // and the next command brings it back.
        const bool conference = state.rfind("inconference_", 0) == 0;
        const std::string prefix = conference ? "inconference_" : "";
        changeState(input, prefix + (isTalking(state) ? "onhold" : "active"), response);
    } else if (verb == "joinorsplit" && isTalking(state)) {
        changeState(input, state == "active" ? "inconference_active" : "active", response);
    }
}

void ZkConferenceDialect::setCallConfig(const std::string& text, Response& response)
{
    const std::size_t equals = text.rfind('=');
    const std::string key = text.substr(0, equals);
    // Only keys already in config_ are accepted, so a request cannot add settings; the value is
    // stored as it comes.
    if (equals == std::string::npos || config_.count(key) == 0) {
        response.replies.push_back(kInvalid);
        return;
    }
    config_[key] = text.substr(equals + 1);
    reply("zk:setcallconfig", text, response);
    // The sender has its reply, so the event goes to the other connections only, whereas call
    // events go to all.
    response.toOthers.push_back("NOTIFY event zk:changedcallconfig " + CommandWords::quote(text));
}

// The input must be one of lines_, since the index operator would otherwise add a line. The state
// is stored before meterLine() reads it.
void ZkConferenceDialect::changeState(const std::string& input, const std::string& state, Response& response)
{
    lines_[input].state = state;
    notify("zk:changedcallstatus", input + "=" + state, response);
    response.toAll.push_back(meterLine());
}

// A call that ends joins the recent calls (the oldest beyond 100 drops out).
void ZkConferenceDialect::endCall(const std::string& input, Response& response)
{
    Line& line = lines_[input];
    // Hanging up an idle line must not add an empty call to the list.
    if (line.state == "idle")
        return;
    ++latestRecent_;
    recents_[latestRecent_] = Call{line.number, line.direction.empty() ? "incoming" : line.direction,
                                   callTime(latestRecent_), "000130"};
    // Call 101 removes call 1; up to call 100 the key is 0 or less and nothing is erased.
    recents_.erase(latestRecent_ - kRecentCapacity);
    // The call was copied into recents_ above, so the line can be emptied for its next call.
    line.number.clear();
    line.direction.clear();
    changeState(input, "idle", response);
    notify("zk:changedcallrecents", recentRow(std::to_string(latestRecent_)), response);
}

std::string ZkConferenceDialect::statusText() const
{
    std::string text;
    bool conference = false;
    for (const char* input : kInputs) {
        const std::string& state = lines_.at(input).state;
        text += std::string(input) + "=" + state + ",";
        // One line in the conference, even on hold, is enough to report it as active.
        conference = conference || state.rfind("inconference_", 0) == 0;
    }
    for (const char* input : kInputs)
        text += std::string(input) + "input=" + (std::string(input) == "bt" ? "off" : "on") + ",";
    return text + "confstate=" + (conference ? "active" : "idle") + ",serverregist=200,ownid=1001,vm-count=2";
}

std::string ZkConferenceDialect::configText() const
{
    return "mute=" + config_.at("mute") + ",vol=" + config_.at("vol") + ",dnd=" + config_.at("dnd");
}

// The slot text must already have passed numberOf() and the range check in answer(). A slot
// without a contact gives just its number and a blank.
std::string ZkConferenceDialect::contactRow(const std::string& slot) const
{
    const auto contact = contacts_.find(static_cast<std::size_t>(*numberOf(slot)));
    if (contact == contacts_.end())
        return slot + " ";
    const Contact& c = contact->second;
    return slot + " " + pair("name", c.name) + "," + pair("mobile", c.mobile) + "," + pair("work", c.work) + ","
           + pair("home", c.home) + "," + pair("default", "mobile");
}

std::string ZkConferenceDialect::recentRow(const std::string& number) const
{
    const auto call = recents_.find(*numberOf(number));
    if (call == recents_.end())
        return number + " ";
    const Call& c = call->second;
    return number + " " + pair("number", c.number) + "," + pair("type", c.type) + "," + pair("time", c.time) + ","
           + pair("duration", c.duration);
}

// With only sip1 talking the line ends in "level 00 00 00 00 60 00 00 00".
std::string ZkConferenceDialect::meterLine() const
{
    std::vector<unsigned> levels(kMeterLevels, 0);
    for (const auto& [input, line] : lines_) {
        if (isTalking(line.state))
            levels[levelIndexOf(input)] = kTalkingLevel;
    }
    std::string text = "NOTIFY mtr ZK:InputPort level";
    for (const unsigned level : levels) {
        // Holds a blank, two digits and the closing zero, so a level must not exceed 0xff.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", level);
        text += hex;
    }
    return text;
}

void ZkConferenceDialect::reply(const std::string& event, const std::string& text, Response& response)
{
    response.replies.push_back("OK event " + event + " " + CommandWords::quote(text));
}

void ZkConferenceDialect::notify(const std::string& event, const std::string& text, Response& response)
{
    response.toAll.push_back("NOTIFY event " + event + " " + CommandWords::quote(text));
}

ZkConferenceDialect::Pairs ZkConferenceDialect::pairsOf(const std::string& text)
{
    Pairs pairs;
    std::size_t start = 0;
    // Without a further comma the piece runs to the end and start passes the size, which ends the
    // loop. Pieces without '=', such as the empty one after a trailing comma, are dropped.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = text.substr(start, comma - start);
        const std::size_t equals = piece.find('=');
        if (equals != std::string::npos)
            pairs.emplace_back(piece.substr(0, equals), piece.substr(equals + 1));
        start = comma + 1;
    }
    return pairs;
}

} // namespace devsim
