/*
 * Turns the name and text of one telephone event into a type, arguments and key=value pairs. By
 * the name, analyse takes one of four paths: one whole value, no data, a numbered list row, or
 * pairs. Each path asks classify for the type, and those with data then fill arguments and end in
 * interpret, which decides by the type what becomes key, value or an entry of keys and values.
 * Nothing resets these fields between calls, so one parser object serves one event.
 */
#include "Controller/Communications/ZK/ZKCommandParser.h"

#include "Controller/Communications/Device/QuotedFieldSplitter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

namespace TRLN_Communications {

namespace {

// Events whose whole text is their one value.
const std::array<const char*, 4> singleValueEvents = {"zk:getlatestcallrecentindex", "zk:bluetoothpairing",
                                                      "zk:bluetoothstatus", "zk:getbluetoothstatus"};
// Events that carry one list row: its number, a blank and its pairs.
const std::array<const char*, 4> rowEvents = {"zk:getcallcontacts", "zk:getcallrecents", "zk:changedcallcontacts",
                                              "zk:changedcallrecents"};

// Events whose type depends on the key of their first pair.
const std::map<std::pair<std::string, std::string>, int>& keyedTypes()
{
    using P = ZKCommandParser;
    // Built on the first call and kept until the program ends; the language lets one thread
    // initialise it while others wait.
    static const std::map<std::pair<std::string, std::string>, int> table = {
        {{"zk:callaction", "dial"}, P::CallDial},
        {{"zk:callaction", "offhook"}, P::CallOffHook},
        {{"zk:callaction", "holdorresume"}, P::CallHoldOrResume},
        {{"zk:callaction", "hangup"}, P::CallHangUp},
        {{"zk:callaction", "dtmf"}, P::CallDtmf},
        {{"zk:callaction", "joinorsplit"}, P::CallJoinOrSplit},
        {{"zk:callaction", "splitall"}, P::CallSplitAll},
        {{"zk:callaction", "holorresumeconf"}, P::CallHoldOrResumeConference},
        {{"zk:callaction", "hangupconf"}, P::CallHangUpConference},
        {{"zk:setcallconfig", "mute"}, P::SetCallConfigMute},
        {{"zk:setcallconfig", "vol"}, P::SetCallConfigVolume},
        {{"zk:setcallconfig", "dnd"}, P::SetCallConfigDoNotDisturb},
    };
    return table;
}

// Events of one type whatever their key.
const std::map<std::string, int>& namedTypes()
{
    using P = ZKCommandParser;
    static const std::map<std::string, int> table = {
        {"zk:getcallstatus", P::GetCallStatus},
        {"zk:changedcallstatus", P::ChangedCallStatus},
        {"zk:getcallconfig", P::GetCallConfig},
        {"zk:changedcallconfig", P::ChangedCallConfig},
        {"zk:getlatestcallrecentindex", P::LatestRecentIndex},
        {"zk:getcallrecents", P::GetCallRecents},
        {"zk:getcallcontacts", P::GetCallContacts},
        {"zk:clearcallrecents", P::ClearCallRecents},
        {"zk:changedcallcontacts", P::ChangedCallContacts},
        {"zk:changedcallrecents", P::ChangedCallRecents},
        {"zk:bluetoothpairing", P::BluetoothPairing},
        {"zk:bluetoothstatus", P::BluetoothStatus},
        {"zk:getbluetoothstatus", P::GetBluetoothStatus},
    };
    return table;
}

template <std::size_t N>
bool containsAny(const std::string& text, const std::array<const char*, N>& words)
{
    // Looks for the words anywhere in the name, whereas classify compares whole names: this choice
    // only selects the path, not the type.
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

// A text that holds a line end never matches a whole-text pattern.
bool isOneLine(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

// "<one to three digits> <rest>": the row number and the rest.
bool splitRow(const std::string& text, std::string& number, std::string& rest)
{
    std::size_t digits = 0;
    // The cast keeps bytes above 0x7F from reaching isdigit as negative numbers, which would be
    // undefined. Counting stops at three, so in "1234 name=x" the next character is "4" instead of
    // a blank and the row is refused.
    while (digits < text.size() && digits < 3 && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    // A number with no blank after it is refused as well. "12 name=Bob" gives the number "12" and
    // the rest "name=Bob".
    if (digits == 0 || digits >= text.size() || text[digits] != ' ' || !isOneLine(text))
        return false;
    number = text.substr(0, digits);
    rest = text.substr(digits + 1);
    return true;
}

} // namespace

ZKCommandParser::~ZKCommandParser() = default;

bool ZKCommandParser::splitPair(const std::string& text, std::string& pairKey, std::string& pairValue)
{
    // "a=b=c" gives the key "a=b" and the value "c". The value may be empty; on false neither
    // output is touched.
    const std::size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0 || !isOneLine(text))
        return false;
    pairKey = text.substr(0, equals);
    pairValue = text.substr(equals + 1);
    return true;
}

bool ZKCommandParser::analyse(const char* eventName, const char* eventText)
{
    if (eventName == nullptr || eventText == nullptr)
        return false;
    const std::string name = eventName;
    std::string text = eventText;
    // The text is stored unsplit here, with its commas and quotes, and may be empty.
    if (containsAny(name, singleValueEvents)) {
        classify(name, std::string());
        addArgument(text);
        interpret();
        return true;
    }
    if (name.find("zk:clearcallrecents") != std::string::npos) {
        classify(name, std::string());
        return true;
    }
    if (containsAny(name, rowEvents)) {
        std::string number;
        std::string rest;
        if (!splitRow(text, number, rest))
            return false;
        classify(name, std::string());
        if (type == None)
            return false;
        // The row number must go in first: interpret takes the front argument as the row's key and
        // the others as pairs.
        addArgument(number);
        splitArguments(rest);
        interpret();
        return true;
    }
    std::string firstKey;
    std::string firstValue;
    // This split only supplies the key for classify. "mute=on" gives "mute";
    // "sip1=calling,sip2=idle" gives "sip1=calling,sip2", which does not matter there because that
    // event's type comes from its name alone. A text without "=" ends here.
    if (!splitPair(text, firstKey, firstValue))
        return false;
    classify(name, firstKey);
    if (type == None)
        return false;
    splitArguments(text);
    interpret();
    return true;
}

void ZKCommandParser::classify(const std::string& eventName, const std::string& eventKey)
{
    // Name and key together are tried before the name alone. When neither matches, type keeps its
    // value, None in a fresh parser, which analyse reads as not recognised.
    const auto keyed = keyedTypes().find({eventName, eventKey});
    if (keyed != keyedTypes().end()) {
        type = keyed->second;
        return;
    }
    if (eventName == "zk:callaction" || eventName == "zk:setcallconfig")
        return;
    const auto named = namedTypes().find(eventName);
    if (named != namedTypes().end())
        type = named->second;
}

void ZKCommandParser::addArgument(std::string& piece)
{
    arguments.push_back(piece);
    piece.clear();
}

void ZKCommandParser::splitArguments(const std::string& text)
{
    // Pieces pass through the virtual addArgument, so an override in a derived class sees them one
    // by one.
    QuotedFieldSplitter::split(text, [this](std::string& piece) { addArgument(piece); });
}

void ZKCommandParser::appendPair(const std::string& argument)
{
    std::string pairKey;
    std::string pairValue;
    // Both vectors grow together or not at all, so pairCount holds for values as well as for keys.
    if (!splitPair(argument, pairKey, pairValue))
        return;
    keys.push_back(std::move(pairKey));
    values.push_back(std::move(pairValue));
}

void ZKCommandParser::interpret()
{
    switch (type) {
    case GetCallStatus:
    case ChangedCallStatus:
    case GetCallConfig:
        for (const std::string& argument : arguments)
            appendPair(argument);
        return;
    case CallOffHook:
    case CallHoldOrResume:
    case CallHangUp:
    case CallJoinOrSplit:
    case CallSplitAll:
    case CallHoldOrResumeConference:
    case CallHangUpConference:
    case ChangedCallConfig:
        // Only the first argument counts for these types. It is stored both in key and value and
        // as the single pair, so a reader can use either.
        if (!arguments.empty() && splitPair(arguments.front(), key, value)) {
            keys.push_back(key);
            values.push_back(value);
        }
        return;
    case SetCallConfigMute:
    case SetCallConfigVolume:
    case SetCallConfigDoNotDisturb:
        // keys and values stay empty for these types; the reader must use key and value.
        if (!arguments.empty())
            splitPair(arguments.front(), key, value);
        return;
    case LatestRecentIndex:
    case BluetoothPairing:
    case BluetoothStatus:
    case GetBluetoothStatus:
        if (!arguments.empty())
            value = arguments.front();
        return;
    case GetCallRecents:
    case GetCallContacts:
    case ChangedCallContacts:
    case ChangedCallRecents:
        if (arguments.empty())
            return;
        // The check above makes begin() + 1 valid. Row pieces that are not pairs are left out.
        key = arguments.front();
        std::for_each(arguments.begin() + 1, arguments.end(), [this](const std::string& a) { appendPair(a); });
        return;
    // CallDial and CallDtmf end here: their pieces stay in arguments, with key and value empty.
    default:
        return;
    }
}

const char* ZKCommandParser::keyAt(std::size_t i) const
{
    // The pointer refers to the stored string and holds only until keys changes or the parser is
    // destroyed.
    return i < keys.size() ? keys[i].c_str() : nullptr;
}

const char* ZKCommandParser::valueAt(std::size_t i) const
{
    return i < values.size() ? values[i].c_str() : nullptr;
}

} // namespace TRLN_Communications
