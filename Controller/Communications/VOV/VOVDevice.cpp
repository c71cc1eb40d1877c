/*
 * Translates between the program's address and value requests and the line protocol of a video
 * switcher. Outgoing, queueRequest has makeRequest build a line and key, checks the length and
 * hands both to the transport under commLock. Incoming, analyseMessage parses a reply: until the
 * device is connected only the expected identity counts, and it starts the status polls; after
 * that handleReply collects values and may queue further questions, and deliver reports the
 * values. The request key travels with the reply because some replies do not say which mode they
 * confirm.
 */
#include "Controller/Communications/VOV/VOVDevice.h"

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/VOV/VOVAddress.h"
#include "Controller/Communications/VOV/VOVCommandParser.h"
#include "Controller/Communications/VOV/VOVCommandTable.h"

#include <algorithm>
#include <charconv>

namespace TRLN_Communications {

namespace {

enum RequestKind { Set = 0, Get = 1, Recall = 5 };

// The inputs a crosspoint can show: 0 (none) to 8.
constexpr int kInputCount = 9;
// Modes run from 1 to this count. Mode 0 selects none of them and shows as 0 in each mode's
// record.
constexpr int kModeCount = 4;
// "@EXC,n" above this sends the character n + 64.
constexpr unsigned kLastPlainException = 32;
constexpr unsigned kExceptionOffset = 64;

// These go out as requests of kind Set, which sends the address as it stands. A Get would send
// nothing, since it looks for a read-back command and these are questions themselves.
const char* const pollCommands[] = {"@GSW", "@GBM", "@GDS", "@GPS", "@GPI"};

// An "@EXC" request sends a key of the switcher: it is not answered.
bool isException(const std::string& address)
{
    const std::optional<VOVAddress> parsed = VOVAddress::parse(address);
    return parsed && parsed->command == "@EXC";
}

bool isDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number as a value that goes into a line.
bool isNumberText(const std::string& text)
{
    const bool negative = !text.empty() && text[0] == '-';
    // Eleven characters are enough for "-2147483648". The limit is on the length, not on the
    // numeric value, and a lone "-" fails because no digit follows.
    return text.size() <= 11 && isDigits(negative ? text.substr(1) : text);
}

// "@EXC,n": n up to 32 is sent as it is; above, as the character n + 64,
// which must be a printable one.
std::optional<std::string> exceptionLine(const VOVAddress& address)
{
    const std::string* field = address.field(0);
    unsigned number = 0;
    // The digit test comes first because std::from_chars would accept "12x" as 12; from_chars then
    // catches a number too large for unsigned.
    if (!field || !isDigits(*field)
        || std::from_chars(field->data(), field->data() + field->size(), number).ec != std::errc())
        return std::nullopt;
    if (number <= kLastPlainException)
        return address.line();
    // '~' is 126, so 62 is the highest number accepted. For example 33 becomes character 97, "a",
    // and 63 sends nothing.
    if (number > '~' - kExceptionOffset)
        return std::nullopt;
    return VOVAddress(address.command, {std::string(1, static_cast<char>(number + kExceptionOffset))}).line();
}

// A crosspoint "@SSW,input,output": value "0" switches the output to input 0.
std::optional<std::string> switchLine(const VOVAddress& address, const std::string& value)
{
    if (address.fields.size() != 2)
        return std::nullopt;
    // "@SSW,3,2" with value "0" goes out as "@SSW,0,2"; any other value sends "@SSW,3,2" itself.
    if (value == "0")
        return VOVAddress(address.command, {"0", address.fields[1]}).line();
    return address.line();
}

// The line of a set (kind 0).
std::optional<std::string> setLine(const VOVAddress& address, const std::string& value)
{
    const std::string& command = address.command;
    // These commands carry the value as an extra last field: "@SDS,2" with value "5" becomes
    // "@SDS,2,5". The number check keeps commas, quotes and line ends out of the line.
    if (command == "@SFZ" || command == "@SDS" || command == "@SPS" || command == "@SPI") {
        if (!isNumberText(value))
            return std::nullopt;
        std::vector<std::string> fields = address.fields;
        fields.push_back(value);
        return VOVAddress(command, std::move(fields)).line();
    }
    if (command == "@SBM" || command == "@SZM")
        return VOVDevice::modeSelectorLine(address, value);
    if (command == "@SSW")
        return switchLine(address, value);
    if (command == "@EXC")
        return exceptionLine(address);
    // Other commands, the identity question and the polls among them, are complete in their
    // address, and the value is not used.
    return address.line();
}

} // namespace

VOVDevice::VOVDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                     std::string modelName, std::string checkModelName, std::uint16_t port,
                     VOVClientCommunication::Timing timing)
    : Device(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName)), m_port(port),
      m_timing(timing)
{
}

VOVDevice::~VOVDevice()
{
    // The transport's send thread calls into this class; stop it first.
    terminate();
}

// Creates the transport under commLock, with this device as both of its delegates. The transport
// is stored even when connecting fails, so while it is held another call returns false without
// trying again.
bool VOVDevice::initialize()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (communication || terminated)
        return false;
    auto client = std::make_unique<VOVClientCommunication>(this, this, m_timing);
    client->initialize(ipAddress, m_port);
    const bool connectedSocket = client->buildConnection() >= 0;
    communication = std::move(client);
    return connectedSocket;
}

// The downcast relies on communication holding only the client that initialize stores. The result
// is null before that, and queueRequest calls this with commLock held so that the pointer stays
// valid while it is used.
VOVClientCommunication* VOVDevice::transport() const
{
    return static_cast<VOVClientCommunication*>(communication.get());
}

void VOVDevice::startHandshake()
{
    queueRequest(Set, "@GIV");
}

void VOVDevice::sendRequest(int requestType, std::string address, std::string value)
{
    queueRequest(requestType, address, value);
}

std::optional<std::size_t> VOVDevice::longestRequestText() const
{
    return VOVClientCommunication::kMaxLineLength;
}

std::optional<KeyEffect> VOVDevice::keyEffect(const std::string& address) const
{
    const std::optional<VOVAddress> parsed = VOVAddress::parse(address);
    if (!parsed)
        return std::nullopt;
    return VOVCommandTable::effect(parsed->command);
}

void VOVDevice::queueRequest(int requestType, const std::string& address, const std::string& value)
{
    const std::optional<Request> request = makeRequest(requestType, address, value);
    // The effect comes from the request's key, not from the address passed in. A get on "@SSW,3,2"
    // has the key "@GSW" and is therefore queued as a question, not as a new value of the
    // crosspoint.
    const std::optional<KeyEffect> effect = request ? keyEffect(request->key) : std::nullopt;
    if (!effect)
        return;
    // Checked before commLock is taken here, so this method does not hold the lock while it
    // reports the refusal.
    if (request->line.size() > VOVClientCommunication::kMaxLineLength) {
        reportRefusedRequest(request->line.size(), VOVClientCommunication::kMaxLineLength);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(commLock);
    // Without a transport the request is dropped silently.
    if (VOVClientCommunication* client = transport())
        client->sendMessage(request->key, request->line, queueRole(*effect));
}

std::optional<VOVDevice::Request> VOVDevice::makeRequest(int requestType, const std::string& address,
                                                         const std::string& value) const
{
    const std::optional<VOVAddress> parsed = VOVAddress::parse(address);
    if (!parsed)
        return std::nullopt;
    std::optional<std::string> line;
    switch (requestType) {
    case Set:
        line = setLine(*parsed, value);
        break;
    case Get: {
        // A get only asks: for a command that sets a value, the table's get
        // command that reads it back; nothing for any other command.
        const std::string get = VOVCommandTable::effect(parsed->command) == KeyEffect::Value
                                    ? VOVCommandTable::getCommand(parsed->command)
                                    : std::string();
        if (get.empty())
            return std::nullopt;
        // The get line has no fields, so it asks for the whole set of values: a get on "@SDS,2"
        // sends "@GDS", whose reply covers each output it lists.
        return Request{get, VOVAddress(get, {}).line()};
    }
    case Recall:
        line = parsed->line();
        break;
    default:
        return std::nullopt;
    }
    if (!line)
        return std::nullopt;
    // The key stays the address even where the line differs. Switching "@SBM,2,3" off sends
    // "@SBM,2,0", and the key still tells addSelectedMode that mode 3 was meant.
    return Request{address, *line};
}

std::optional<std::string> VOVDevice::modeSelectorLine(const VOVAddress& address, const std::string& value)
{
    if (address.fields.size() != 2)
        return std::nullopt;
    // The output is kept and only the mode is replaced: "@SBM,2,3" with value "0" becomes
    // "@SBM,2,0".
    if (value == "0")
        return VOVAddress(address.command, {address.fields[0], "0"}).line();
    return address.line();
}

void VOVDevice::requestStatus()
{
    if (terminated)
        return;
    for (const char* poll : pollCommands)
        queueRequest(Set, poll);
}

bool VOVDevice::isExceptionReply(const std::string& key)
{
    return isException(key);
}

// Runs on the transport's send thread. A line the parser rejects is ignored. The parser is local
// because it must start empty for each line, and the values are collected completely before
// deliver passes them on.
void VOVDevice::analyseMessage(const char* line, const std::string& key)
{
    VOVCommandParser parser;
    if (!parser.analyse(line))
        return;
    if (connected) {
        answerReceived();
        Values values;
        handleReply(parser, key, values);
        // Before the connection is complete, a reply other than the matching identity has no
        // effect, so no record is reported for an unidentified switcher.
        deliver(values);
    } else if (checkModelType(parser)) {
        completeConnection();
    }
}

// The comparison is exact, letter case included, and an identity reply without a value does not
// match.
bool VOVDevice::checkModelType(const VOVCommandParser& parser) const
{
    const char* model = parser.valueAt(0);
    return parser.type == VOVCommandParser::GetIdentity && model && checkModelName == model;
}

void VOVDevice::completeConnection()
{
    if (markConnected() && !disconnectNotified)
        requestStatus();
}

void VOVDevice::deliver(const Values& values)
{
    for (const Value& value : values) {
        NormalReceiveData record(0, value.address, ReceiveData::GetNReply, deviceId, value.value, std::string(),
                                 false);
        report(record);
    }
}

// Turns a reply into records under the set addresses, so that a set and the poll for the same
// setting report to the same address. Values are only appended here and reported by the caller,
// while follow-up questions are queued at once. Error, exception, identity and "@GSK" replies add
// nothing.
void VOVDevice::handleReply(const VOVCommandParser& parser, const std::string& key, Values& values)
{
    using P = VOVCommandParser;
    switch (parser.type) {
    case P::SetSwitch:
    case P::SetSwitchVideo:
    case P::SetSwitchAudio:
        if (parser.arguments.size() >= 3)
            values.push_back({parser.command, parser.second == "0" ? 0 : 1});
        // The reply names one crosspoint only. The "@GSW" reply covers each input of an output, so
        // it also brings the 0 for the input that was shown before.
        queueRequest(Set, "@GSW");
        return;
    case P::GetSwitch:
        // Pairs (input, second input) per output, from output 1; a pair
        // with -1 in it, or a half pair at the end, says nothing.
        for (std::size_t pair = 0; pair + 1 < parser.values.size(); pair += 2) {
            const std::int32_t input = P::number(parser.values[pair]);
            if (input == -1 || P::number(parser.values[pair + 1]) == -1)
                continue;
            const std::string output = std::to_string(pair / 2 + 1);
            for (int j = 0; j < kInputCount; ++j)
                values.push_back({"@SSW," + std::to_string(j) + "," + output, input == j ? 1 : 0});
        }
        return;
    case P::RecallMemory:
        // The recall's own reply makes no record, so the crosspoints are asked for again.
        queueRequest(Set, "@GSW");
        return;
    case P::GetDisplay:
        // Values count from output 1: "@GDS,5,7" records "@SDS,1" as 5 and "@SDS,2" as 7.
        addEachValue(parser, "@SDS,", 1, values);
        return;
    case P::GetFreeze:
        addEachValue(parser, "@SFZ,", 1, values);
        return;
    case P::GetPicture:
        addEachValue(parser, "@SPI,", 1, values);
        return;
    case P::SetDisplay:
    case P::SetFreeze:
    case P::SetPicture:
    case P::SetKey:
        // The first value belongs to the address and the second is the setting: "@SFZ,2,1" records
        // "@SFZ,2" as 1.
        if (parser.values.size() >= 2)
            values.push_back({parser.command + "," + parser.values[0], P::number(parser.values[1])});
        return;
    case P::GetBlankMode:
        addModeTable(parser, "@SBM,", 1, kModeCount, values);
        return;
    case P::GetZoomMode:
        addModeTable(parser, "@SZM,", 1, kModeCount, values);
        return;
    case P::SetBlankMode:
    case P::SetZoomMode:
        addSelectedMode(parser, parser.command, key, kModeCount, values);
        return;
    case P::GetPreset:
    case P::SetPreset:
        if (!parser.values.empty())
            values.push_back({"@SPS", P::number(parser.values[0])});
        return;
    default:
        return;
    }
}

void VOVDevice::addEachValue(const VOVCommandParser& parser, const std::string& stem, int first, Values& values)
{
    for (std::size_t i = 0; i < parser.values.size(); ++i)
        values.push_back({stem + std::to_string(i + first), VOVCommandParser::number(parser.values[i])});
}

// "@GBM,2,0" records "@SBM,1,2" as 1 and modes 1, 3 and 4 of output 1 as 0. Output 2 gets 0 for
// all four, because its mode 0 matches none.
void VOVDevice::addModeTable(const VOVCommandParser& parser, const std::string& stem, int first, int modes,
                             Values& values)
{
    for (std::size_t i = 0; i < parser.values.size(); ++i) {
        const std::int32_t selected = VOVCommandParser::number(parser.values[i]);
        for (int j = 1; j <= modes; ++j)
            values.push_back({stem + std::to_string(i + first) + "," + std::to_string(j), selected == j ? 1 : 0});
    }
}

// The reply holds only the output and whether a mode is on, so the mode comes from the request
// key. With key "@SBM,2,3" the reply "@SBM,2,1" records mode 3 of output 2 as 1 and the other
// modes as 0; "@SBM,2,0" records all four as 0. The other modes are written too, so that the one
// selected before is cleared.
void VOVDevice::addSelectedMode(const VOVCommandParser& parser, const std::string& stem, const std::string& key,
                                int modes, Values& values)
{
    const std::optional<std::int32_t> mode = modeOfKey(key);
    if (!mode || parser.values.size() < 2)
        return;
    const bool on = VOVCommandParser::number(parser.values[1]) != 0;
    for (int j = 1; j <= modes; ++j)
        values.push_back({stem + "," + parser.values[0] + "," + std::to_string(j), on && j == *mode ? 1 : 0});
}

// None when the key is no address or has no second field, and then addSelectedMode makes no
// record. A second field that is not a number reads as 0, which matches no mode.
std::optional<std::int32_t> VOVDevice::modeOfKey(const std::string& key)
{
    const std::optional<VOVAddress> address = VOVAddress::parse(key);
    const std::string* mode = address ? address->field(1) : nullptr;
    if (!mode)
        return std::nullopt;
    return VOVCommandParser::number(*mode);
}

} // namespace TRLN_Communications
