/*
 * Drives the telephone part of a conference device: requests become text lines for the device, and
 * its event and meter lines become records for the delegate. Going out, sendRequest lets
 * makeCommand build a line and sends it, while contact and recent-call lists are answered from the
 * copies in memory. Coming in, receiveValue has an event parsed, updates the call state and lists,
 * and gathers records. State and lists are shared under the recursive commLock; records are
 * gathered first and delivered after the function's own lock is released. Recent calls are asked
 * for only once the waiting lines have been worked off.
 */
#include "Controller/Communications/ZK/ZKDevice.h"

#include "Controller/Communications/DAZ/DAZText.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"
#include "Controller/Communications/ZK/ZKCommandParser.h"
#include "Controller/Communications/ZK/ZKKeyTable.h"

#include <algorithm>
#include <cstring>

namespace TRLN_Communications {

namespace {

// Used both as the event name in outgoing commands and as the start of record addresses, so a
// change here alters both.
const char* const callAction = "zk:callaction";
const char* const callConfig = "zk:setcallconfig";
const char* const bluetoothStatus = "zk:bluetoothstatus";
const char* const bluetoothPairing = "zk:bluetoothpairing";
const char* const registrationAddress = "@SCPZKServerRegist:";
const char* const contactsAddress = "@SCPZKContactsList:";
const char* const recentsAddress = "@SCPZKRecentsList:";
const char* const dialerAddress = "@SCPZKDialer:";
// Compared as a whole with the address of an incoming meter line; meterPrefix is put in front only
// when the records are built.
const char* const inputPortMeter = "ZK:InputPort";
const char* const meterPrefix = "@SCPMTR:";

bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

std::int32_t decimal(const std::string& text)
{
    // A text with no leading number counts as 0.
    return DAZParser::leadingNumber(text.c_str()).value_or(0);
}

// "event <name> "<argument>"" with its line end.
std::string eventCommand(const std::string& name, const std::string& argument)
{
    return "event " + name + " \"" + argument + "\"\n";
}

// A value that goes into an event's quoted key=value text: nothing that
// ends the quotes or the line, and no comma or "=", which would add a pair
// of its own.
bool isSafeEventValue(const std::string& value)
{
    return std::none_of(value.begin(), value.end(), [](char c) {
        // Without the cast, bytes above 0x7F could be negative where char is signed, fall below
        // 0x20 and have every non-ASCII text refused.
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F || c == '"' || c == '\\' || c == ',' || c == '=';
    });
}

// A whole decimal number, optionally signed.
bool isInteger(const std::string& text)
{
    // Skips one sign. A sign alone, as in "+", leaves no digits and fails the size test, as does
    // an empty text.
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > digits
           && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                          [](char c) { return c >= '0' && c <= '9'; });
}

// An address used as a command of its own: not blank and on one line.
bool isSafeAddress(const std::string& address)
{
    return address.find_first_not_of(" \t") != std::string::npos && !DAZText::breaksTheLine(address);
}

// The line of an address that is a whole event command: its own line end
// is kept, a missing one added.
bool eventLine(const std::string& address, std::string& command)
{
    // The line end comes off before the check, which accepts a single line only, and goes back on
    // after it. command is written only on success.
    std::string line = address;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!isSafeAddress(line))
        return false;
    command = line + "\n";
    return true;
}

// The SIP line a call or its tones go out on: the line the address names.
// The contact book and the recent calls belong to the device, not to a
// line: a number touched in them goes out on the line their address names,
// else on the first line.
const char* callLineOf(const std::string& address)
{
    // The line names are tested before the lists, so a contacts address that also names sip2 dials
    // on sip2. The null at the end makes makeCommand send nothing.
    if (contains(address, "sip1"))
        return "sip1";
    if (contains(address, "sip2"))
        return "sip2";
    if (contains(address, contactsAddress) || contains(address, recentsAddress))
        return "sip1";
    return nullptr;
}

} // namespace

ZKDevice::ZKDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                   std::string modelName, std::string checkModelName, bool recalltFlag)
    : DAZDevice(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName), recalltFlag)
{
}

ZKDevice::~ZKDevice()
{
    // Runs here because, after this body, the members of this class are destroyed and virtual
    // calls no longer reach its overrides.
    terminate();
}

void ZKDevice::sendRequest(int requestType, std::string address, std::string value)
{
    if (requestType == PresetQuery || requestType == SceneQuery) {
        DAZDevice::sendRequest(requestType, std::move(address), std::move(value));
        return;
    }
    // Lists are answered from memory without a line to the device. A list request whose address
    // does not hold the matching prefix falls through to makeCommand, which has no case for it and
    // sends nothing.
    if ((requestType == ContactList && contains(address, contactsAddress))
        || (requestType == RecentList && contains(address, recentsAddress))) {
        Records records;
        {
            // The lock covers only the copying of the list; deliver runs after it, so the delegate
            // is not called while this function holds commLock.
            std::lock_guard<std::recursive_mutex> lock(commLock);
            addList(records, requestType, address);
        }
        deliver(records);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(commLock);
    std::string command;
    // False also covers requests that makeCommand has already served itself, as RefreshMeters
    // does. makeCommand takes commLock again, which works because the mutex is recursive.
    if (makeCommand(requestType, address, value, command) && !command.empty())
        sendLine(command);
}

std::optional<KeyEffect> ZKDevice::keyEffect(const std::string& address) const
{
    return ZKKeyTable::effect(address);
}

bool ZKDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                           std::string& command)
{
    using Form = ZKKeyTable::Form;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    switch (requestType) {
    case SetParameter:
        switch (ZKKeyTable::form(address)) {
        case Form::ReportedKey:
            return false;
        case Form::Parameter:
            return DAZDevice::makeCommand(SetParameter, address, value, command);
        case Form::QueryEvent:
        case Form::ActionEvent:
            return eventLine(address, command);
        case Form::MuteToggle:
            // Toggles against the mute state last reported by the device. Sending does not change
            // m_callMute; handleCallConfig does when the device's event arrives, so until then a
            // second press sends the same command.
            command = eventCommand(callConfig, m_callMute ? "mute=off" : "mute=on");
            return true;
        case Form::DoNotDisturbToggle:
            // Any value other than 1 counts as off and sends "dnd=on".
            command = eventCommand(callConfig, m_doNotDisturb == 1 ? "dnd=off" : "dnd=on");
            return true;
        case Form::CallVolume:
            // The value goes inside the quoted text, so it must be a plain number: "12" gives
            // event zk:setcallconfig "vol=12".
            if (!isInteger(value))
                return false;
            command = eventCommand(callConfig, "vol=" + value);
            return true;
        case Form::BluetoothPairing:
            if (!isSafeAddress(address))
                return false;
            // The address itself is the event name here. A value other than "1" means stop.
            command = eventCommand(address, value == "1" ? "start" : "stop");
            return true;
        case Form::PlainEvent:
            if (!isSafeAddress(address))
                return false;
            command = "event " + address + "\n";
            return true;
        }
        return false;
    case GetParameter:
        // A get only asks: a parameter for its value (a meter joins the
        // keep-alive's), and an event command only when it is a query; a
        // key that would act or set a call setting sends nothing.
        switch (ZKKeyTable::form(address)) {
        case Form::ReportedKey:
        case Form::Parameter:
            return DAZDevice::makeCommand(GetParameter, address, value, command);
        case Form::QueryEvent:
            return eventLine(address, command);
        default:
            return false;
        }
    case RefreshMeters:
        // The queries are sent directly because one command string stands for one request here;
        // false then tells the caller that nothing is left to send.
        requestCallStatus();
        return false;
    case SceneRecall:
        return DAZDevice::makeCommand(SceneRecall, address, value, command);
    case SceneQuery:
        command = "sscurrent_ex config\n";
        return true;
    case Dial:
    case Dtmf: {
        const char* line = callLineOf(address);
        // The line comes from the address and the number from the value: an address with "sip2"
        // and the value "555" give event zk:callaction "dial=sip2:555". The value is checked
        // because a quote or comma in it would change the event.
        if (!line || !isSafeEventValue(value))
            return false;
        const std::string action = requestType == Dial ? "dial=" : "dtmf=";
        command = eventCommand(callAction, action + line + ":" + value);
        return true;
    }
    default:
        return false;
    }
}

void ZKDevice::checkDeviceStatus(const DAZParser& parser)
{
    // Compares the bits before and after the base class has read the line, so the queries go out
    // only on the step from incomplete to complete. If the required bits were 3, going from 1 to 3
    // asks, and a later line that leaves them at 3 does not.
    const bool wasComplete = (statusBits & requiredStatusBits) == requiredStatusBits;
    DAZDevice::checkDeviceStatus(parser);
    if (wasComplete || (statusBits & requiredStatusBits) != requiredStatusBits)
        return;
    requestCallStatus();
    requestLists();
}

void ZKDevice::requestCallStatus()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    // The empty argument makes these queries. Their answers arrive as events and reach the state
    // through handleEvent.
    for (const char* query : {"zk:getcallstatus", "zk:getcallconfig", "zk:getbluetoothstatus"})
        sendLine(eventCommand(query, std::string()));
}

void ZKDevice::requestLists()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    // Only the latest call number is asked for here. Its answer sets m_recentsNotified, and
    // requestChangedRecents then asks for the calls themselves.
    sendLine("event zk:getlatestcallrecentindex  \"\"\n");
    // One line for each slot of the book, 0 to 100, so 101 lines in all.
    for (std::size_t slot = 0; slot < ZKCallLists::kContactSlots; ++slot)
        sendLine("event zk:getcallcontacts " + std::to_string(slot) + "\n");
}

// At most the last 100 calls up to the latest, oldest first: those after
// the last ask when the number grew, all of them when it went back (the
// device's list was cleared or begun anew), none when it is unchanged.
void ZKDevice::requestChangedRecents()
{
    // Takes no lock itself: both callers hold commLock. The flag folds several index events into
    // one round of requests.
    if (!m_recentsNotified)
        return;
    m_recentsNotified = false;
    const std::int64_t latest = m_lists.latestRecentIndex();
    if (latest == m_recentsAskedUpTo)
        return;
    // With 250 as the latest and 247 asked before, first is 151, then raised to 248, and calls 248
    // to 250 are requested. If the latest falls to 5, first is 1 and calls 1 to 5 are requested;
    // at 0 the loop sends nothing. The 64-bit type keeps latest - 99 from overflowing for a very
    // low number.
    std::int64_t first = std::max<std::int64_t>(latest - 99, 1);
    if (latest > m_recentsAskedUpTo)
        first = std::max(first, m_recentsAskedUpTo + 1);
    m_recentsAskedUpTo = latest;
    for (std::int64_t call = first; call <= latest; ++call)
        sendLine(eventCommand("zk:getcallrecents", std::to_string(call)));
}

void ZKDevice::linesCaughtUp()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    // receiveValue asks only after an event with no more lines waiting. When the last waiting line
    // is of another kind, the flag stays set and this call serves it.
    requestChangedRecents();
}

void ZKDevice::sendKeepAlive()
{
    if (terminated)
        return;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    // Without a connection there is nothing to send on, and finishKeepAlive is not called either.
    if (!communication)
        return;
    bool sent = false;
    for (const std::string& meter : meterAddresses()) {
        // sendLine must stand left of the "or": the other way round, the first success would skip
        // the sending of the remaining meters.
        if (!meter.empty())
            sent = sendLine(makeMeterStartCommand(meter)) || sent;
    }
    finishKeepAlive(sent);
}

std::string ZKDevice::makeMeterStartCommand(const std::string& meter)
{
    // The last word of an address with a blank is replaced: "abc 0" gives "mtrstart abc 1000",
    // while "abc" gives "mtrstart abc 50".
    const std::size_t blank = meter.rfind(' ');
    if (blank == std::string::npos)
        return "mtrstart " + meter + " 50\n";
    return "mtrstart " + meter.substr(0, blank) + " 1000\n";
}

bool ZKDevice::receiveValue(const DAZParser& parser)
{
    Records records;
    // Events end here even when the parser does not recognise them; they are not passed on to the
    // base class.
    if (parser.isResEventCmd() || parser.isNotifyEventCmd()) {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        handleEvent(parser, records);
        // Waits until no line is queued, so that a burst of index events leads to one round of
        // requests for the newest number.
        if (!moreLinesWaiting())
            requestChangedRecents();
    } else if (parser.isNotifyMeter() && parser.meter.address
               && std::strcmp(parser.meter.address.get(), inputPortMeter) == 0) {
        reportInputActivity(parser, records);
    } else {
        // Other lines, including those of other meters, are left to the base class, and its result
        // is returned.
        return DAZDevice::receiveValue(parser);
    }
    deliver(records);
    return true;
}

void ZKDevice::deliver(Records& records)
{
    // Records go out in the order they were added, so a state record precedes the hold and
    // conference records of the same input.
    for (const std::unique_ptr<ReceiveData>& record : records)
        report(*record);
    records.clear();
}

void ZKDevice::addValue(Records& records, std::string address, std::int32_t value, std::string text)
{
    // Only queues the record, which the vector then owns; the delegate sees it when deliver runs.
    records.push_back(std::make_unique<NormalReceiveData>(0, std::move(address), ReceiveData::ValueStream, deviceId,
                                                          value, std::move(text), false));
}

// Under commLock: a copy of the contact book or of the recent calls.
void ZKDevice::addList(Records& records, int requestType, const std::string& address)
{
    // Without a delegate there is no receiver, so the copy of the list is saved.
    if (!delegate)
        return;
    if (requestType == ContactList)
        records.push_back(std::make_unique<ZKListReceiveData>(0, address, ReceiveData::ZKContactList, deviceId,
                                                              m_lists.contactList()));
    else
        records.push_back(std::make_unique<ZKListReceiveData>(0, address, ReceiveData::ZKRecentList, deviceId,
                                                              m_lists.recentList()));
}

// Under commLock.
void ZKDevice::handleEvent(const DAZParser& parser, Records& records)
{
    ZKCommandParser event;
    // The name or value may be null; analyse answers that with false, and the event changes
    // nothing.
    if (!event.analyse(parser.event.name.get(), parser.event.value.get()))
        return;
    switch (event.type) {
    case ZKCommandParser::GetCallStatus:
    case ZKCommandParser::ChangedCallStatus:
        handleCallStatus(event, records);
        return;
    case ZKCommandParser::SetCallConfigMute:
    case ZKCommandParser::SetCallConfigVolume:
    case ZKCommandParser::SetCallConfigDoNotDisturb:
        handleCallConfig(event.key, event.value, records);
        return;
    case ZKCommandParser::GetCallConfig:
    case ZKCommandParser::ChangedCallConfig:
        // keys and values have the same length, so one index serves both.
        for (std::size_t i = 0; i < event.pairCount(); ++i)
            handleCallConfig(event.keys[i], event.values[i], records);
        return;
    case ZKCommandParser::LatestRecentIndex:
        m_lists.setLatestRecentIndex(decimal(event.value));
        // Only marks the need. The requests follow after this event, in requestChangedRecents,
        // when no more lines wait.
        m_recentsNotified = true;
        return;
    case ZKCommandParser::GetCallRecents:
    case ZKCommandParser::ChangedCallRecents:
        // Changes the stored row without a record. The delegate gets the new list with its next
        // list request; only a clearing of the recent calls pushes a list at once.
        m_lists.updateRecent(event);
        return;
    case ZKCommandParser::GetCallContacts:
    case ZKCommandParser::ChangedCallContacts:
        m_lists.updateContact(event);
        return;
    case ZKCommandParser::ClearCallRecents:
        m_lists.clearRecents();
        // Starts the count again, so that a next latest number of 3 asks for calls 1 to 3 instead
        // of being compared with the old number.
        m_recentsAskedUpTo = 0;
        addList(records, RecentList, recentsAddress);
        return;
    case ZKCommandParser::BluetoothStatus:
    case ZKCommandParser::GetBluetoothStatus:
        handleBluetoothStatus(event.value, records);
        return;
    // Echoed call actions such as dialling or hanging up change nothing here: the call state is
    // taken from the status events.
    default:
        return;
    }
}

void ZKDevice::handleCallStatus(const ZKCommandParser& event, Records& records)
{
    for (std::size_t i = 0; i < event.pairCount(); ++i) {
        // One event may mix both kinds of pair. Keys that name an input carry a call state; the
        // others are general values.
        if (const std::optional<std::size_t> input = ZKStateTables::inputIndex(event.keys[i]))
            handleInputState(*input, event.values[i], records);
        else
            handleCallStatusPair(event.keys[i], event.values[i], records);
    }
}

// A call state of one input: its state, hold (or mute), conference and,
// for the SIP lines, dialer records. A state the table does not hold
// changes nothing.
void ZKDevice::handleInputState(std::size_t input, const std::string& state, Records& records)
{
    const std::optional<int> index = ZKStateTables::callStateIndex(state);
    if (!index)
        return;
    const std::string name = ZKStateTables::inputName(input);
    const bool sip = ZKStateTables::isSipLine(input);
    // Stored before the records are built, because the hold, conference and dialer records below
    // read these members.
    m_callState[input] = *index;
    // The same member means hold for a SIP line and mute for the other inputs, so the word
    // searched for differs.
    m_holdOrMute[input] = contains(state, sip ? "onhold" : "mute") ? 1 : 0;
    m_inConference[input] = contains(state, "inconference") ? 1 : 0;
    addValue(records, std::string(callAction) + " " + name, *index != 0 ? 1 : 0,
             ZKStateTables::callStateDisplay(*index));
    // The inner quotes are part of the record's address, as in zk:callaction "holdorresume=sip1",
    // and must stay for a receiver that matches the whole text.
    addValue(records, std::string(callAction) + " \"holdorresume=" + name + "\"", m_holdOrMute[input]);
    addValue(records, std::string(callAction) + " \"joinorsplit=" + name + "\"", m_inConference[input]);
    // A SIP line in a conference counts as busy for the dialer even when its own state is not the
    // active one.
    if (sip)
        addValue(records, dialerAddress + name,
                 m_callState[input] == ZKStateTables::kCallActive || m_inConference[input] == 1 ? 1 : 0);
}

void ZKDevice::handleCallStatusPair(const std::string& key, const std::string& value, Records& records)
{
    // The tests run in order and the first match wins. Apart from this one they look for a word
    // inside the key, so a new word that is contained in another key must be placed with care.
    if (ZKStateTables::isSwitchName(key)) {
        addValue(records, std::string(callAction) + " " + key, contains(value, "on") ? 1 : 0);
    } else if (contains(key, "confstate")) {
        const std::optional<int> index = ZKStateTables::conferenceStateIndex(value);
        if (!index)
            return;
        // Index 0 is reported as 0 and every other known state as 1, with the display text beside
        // it. An unknown state has already returned without a record.
        addValue(records, std::string(callAction) + " confstate", *index != 0 ? 1 : 0,
                 ZKStateTables::conferenceStateDisplay(*index));
        addValue(records, std::string(callAction) + " \"holdorresumeconf\"", contains(value, "onhold") ? 1 : 0);
    } else if (contains(key, "serverregist")) {
        // The code and the own id come in separate pairs. Each is kept, and the text is built
        // again from both, whichever arrives first.
        m_registrationCode = decimal(value);
        addValue(records, registrationAddress, 0, registrationText());
    } else if (contains(key, "vm-count")) {
        addValue(records, std::string(callAction) + " vm-count", 0, value);
    } else if (contains(key, "sip1number")) {
        addValue(records, std::string(callAction) + " dial=sip1", 0, value);
    } else if (contains(key, "sip2number")) {
        addValue(records, std::string(callAction) + " dial=sip2", 0, value);
    } else if (contains(key, "ownid")) {
        m_ownId = value;
        addValue(records, registrationAddress, 0, registrationText());
    }
}

void ZKDevice::handleCallConfig(const std::string& key, const std::string& value, Records& records)
{
    if (contains(key, "mute")) {
        // Kept as well as reported: the mute and do-not-disturb toggles in makeCommand choose
        // their next command from these members.
        m_callMute = contains(value, "on");
        addValue(records, std::string(callConfig) + " mute", m_callMute ? 1 : 0);
    } else if (contains(key, "vol")) {
        m_callVolume = decimal(value);
        addValue(records, std::string(callConfig) + " vol", m_callVolume);
    } else if (contains(key, "dnd") && !contains(key, "disable-dnd")) {
        // The test above must exclude "disable-dnd", which contains "dnd" and would otherwise
        // overwrite the setting.
        m_doNotDisturb = contains(value, "on") ? 1 : 0;
        addValue(records, std::string(callConfig) + " dnd", m_doNotDisturb);
    }
}

void ZKDevice::handleBluetoothStatus(const std::string& state, Records& records)
{
    const std::optional<int> index = ZKStateTables::bluetoothStateIndex(state);
    if (!index)
        return;
    // One state gives two records: the display text under the status address, and a 1 or 0 under
    // the pairing address that is 1 only while pairing.
    addValue(records, bluetoothStatus, 0, ZKStateTables::bluetoothStateDisplay(*index));
    addValue(records, bluetoothPairing, *index == ZKStateTables::kBluetoothPairing ? 1 : 0);
}

// Levels m0 to m7: bt m0 m1, aux m2 m3, sip1 m4, sip2 m5, usb m6 m7. A
// level the notification does not carry counts as 0.
void ZKDevice::reportInputActivity(const DAZParser& parser, Records& records)
{
    // The rows must follow the input order of ZKStateTables, since the row number is passed to
    // inputName. Row 2 holds levels 6 and 7, so either of them above kActiveLevel makes that input
    // active.
    static const std::array<std::vector<std::size_t>, ZKStateTables::kInputCount> levelsOfInput = {
        {{4}, {5}, {6, 7}, {0, 1}, {2, 3}}};
    for (std::size_t input = 0; input < ZKStateTables::kInputCount; ++input) {
        const auto& levels = levelsOfInput[input];
        const bool active = std::any_of(levels.begin(), levels.end(),
                                        [&](std::size_t i) { return parser.getMeter(i) > kActiveLevel; });
        // A record is added for every input on each meter line, changed or not. No lock is taken
        // because no call state or list is read.
        addValue(records, std::string(meterPrefix) + inputPortMeter + " " + ZKStateTables::inputName(input) + " 0",
                 active ? 1 : 0);
    }
}

std::string ZKDevice::registrationText() const
{
    // Uses the last code and own id received, so callers must store a new one before asking for
    // the text.
    return ZKStateTables::registrationText(m_registrationCode, m_ownId);
}

} // namespace TRLN_Communications
