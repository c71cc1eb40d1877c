/*
 * Turns one received text line into numeric codes and records that the query methods read. analyse
 * splits off the announce and command words, looks them up in the word tables, cuts the rest into
 * arguments and lets the parse method for the command fill its record. The arguments and the
 * address key built from them lie in one buffer, m_text, so the texts in the records last only
 * until clearAll. After an accepted line clearAll has to run before the next one, because analyse
 * adds to args and sets only the codes its announce word calls for.
 */
#include "Controller/Communications/DAZ/DAZParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

namespace TRLN_Communications {

namespace {

// A word's code is its position counted from 1, and the query methods compare it with named
// constants, so the word order in these tables must match the constants, and a word put in the
// middle shifts the codes behind it. Here "OK" is 1 and "NOTIFY" is 4; analyseCommandType also
// relies on the first three words, the replies, standing together.
constexpr std::string_view announceWords[] = {"OK", "OKm", "ERROR", "NOTIFY"};

constexpr std::string_view basicWords[] = {"devstatus", "devmode", "scpmode", "get", "getn", "gett", "set",
    "setn", "sett", "setr", "mtrstart", "mtrstop", "sscurrent", "sscurrent_ex", "sscurrentt_ex",
    "ssrecall", "ssrecall_ex"};

constexpr std::string_view extendWords[] = {"devinfo", "prmnum", "prminfo", "mtrnum", "mtrinfo", "ssnum",
    "ssinfo", "ssinfot_ex", "ssupdate", "event"};

// Notifications have their own numbering: "set" is 7 among the basic words but 2 here, so a
// command code means something only together with the table it came from.
constexpr std::string_view notifyWords[] = {"devstatus", "set", "setn", "mtr", "ssrecall", "ssrecall_ex",
    "ssrecallt_ex", "sscurrent", "sscurrent_ex", "sscurrentt_ex", "event"};

constexpr std::string_view devStatusWords[] = {"runmode", "error", "fs", "lockstatus", "power1", "power2"};

constexpr std::string_view scpModeWords[] = {"encoding", "valuetype", "sstype", "resolution", "keepalive"};

constexpr std::string_view devInfoWords[] = {"protocolver", "paramsetver", "version", "version_a", "version_b",
    "version_c", "version_d", "version_e", "productname", "manufacturer", "serialno", "category",
    "deviceid", "devicename", "description", "inputport", "outputport", "inputch", "mixbus",
    "matrixbus", "myslot", "pcslot", "hcslot", "gpi", "gpo"};

constexpr std::string_view meterTypeWords[] = {"level", "Hold", "Gr", "Vu", "raw"};

constexpr std::string_view snapshotStateWords[] = {"preint", "user", "reserve", "empty"};

constexpr std::string_view errorWords[] = {"UnknownCommand", "WrongFormat", "InvalidArgument", "UnknownAddress",
    "UnknownEventID", "TooLongCommand", "AccessDenied", "Busy", "ReadOnly", "NoPermission",
    "Overload", "Overflow", "TooManyFilters", "InternalError"};

// The 1-based position of word in the table, 0 when it is not listed.
template <std::size_t N>
std::int32_t keywordCode(const std::string_view (&table)[N], std::string_view word)
{
    const auto found = std::find(std::begin(table), std::end(table), word);
    return found == std::end(table) ? 0 : static_cast<std::int32_t>(found - std::begin(table) + 1);
}

template <std::size_t N>
std::int32_t keywordCode(const std::string_view (&table)[N], const char* word)
{
    return word ? keywordCode(table, std::string_view(word)) : 0;
}

// The value of a digit of base 10 or 16; -1 for anything else.
int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The characters that are not plain argument text: a backslash, a double
// quote, and outside quotes a space. One table per quoting state.
struct SpecialCharacters
{
    constexpr SpecialCharacters()
    {
        for (const unsigned char c : {'\\', '"'})
            table[0][c] = table[1][c] = true;
        table[0][static_cast<unsigned char>(' ')] = true;
    }
    bool table[2][256] = {};
};
constexpr SpecialCharacters specialCharacters;

bool isSpecial(char c, bool inQuotes)
{
    // The cast keeps bytes above 127, as in UTF-8 names, from becoming negative indexes where char
    // is signed.
    return specialCharacters.table[inQuotes ? 1 : 0][static_cast<unsigned char>(c)];
}

// The three words of "<announce> <command> <arguments>": the announce and
// command words are runs without spaces, each followed by exactly one space;
// the argument text runs to the first line end and is not empty.
struct LineParts {
    std::string_view announce;
    std::string_view command;
    std::string_view arguments;
};

std::optional<LineParts> splitLine(std::string_view line)
{
    // For "OK devstatus runmode normal" the spaces are found at 2 and 12, which leaves "runmode
    // normal" as the arguments. A line that starts with a space, has two spaces after the announce
    // word or has no second space is turned down.
    const auto firstSpace = line.find(' ');
    if (firstSpace == 0 || firstSpace == std::string_view::npos)
        return std::nullopt;
    const auto secondSpace = line.find(' ', firstSpace + 1);
    if (secondSpace == firstSpace + 1 || secondSpace == std::string_view::npos)
        return std::nullopt;
    auto arguments = line.substr(secondSpace + 1);
    arguments = arguments.substr(0, arguments.find('\n'));
    arguments = arguments.substr(0, arguments.find('\r'));
    if (arguments.empty())
        return std::nullopt;
    return LineParts{line.substr(0, firstSpace),
                     line.substr(firstSpace + 1, secondSpace - firstSpace - 1), arguments};
}

// The texts and state that ssinfo and ssinfot_ex carry after the number.
template <class Record>
void fillSnapshotInfo(Record& record, const DAZParser::TextList& args)
{
    if (args.size() < 5)
        return;
    record.text1 = args[1];
    record.state = keywordCode(snapshotStateWords, args[2].get());
    record.text2 = args[3];
    record.text3 = args[4];
}

bool equals(const DAZParser::Text& text, const char* expected)
{
    return text && std::strcmp(text.get(), expected) == 0;
}

} // namespace

DAZParser::~DAZParser() = default;

// True means that the codes and records describe this line. A null, overlong or badly split line
// is turned down before anything is changed; once the two words have been looked up, a failure
// ends in clearAll, so no half-filled record stays behind. A known announce word with an unlisted
// command word is still accepted, with command code 0 and the arguments in args.
bool DAZParser::analyse(const char* line)
{
    if (!line)
        return false;
    // Looking at one character more than the limit is enough to tell a line that is too long from
    // one that just fits, without reading on to its end.
    const std::string_view bounded(line, strnlen(line, kMaxLineLength + 1));
    if (bounded.size() > kMaxLineLength)
        return false;
    const auto parts = splitLine(bounded);
    if (!parts)
        return false;
    analyseCommandType(parts->announce, parts->command);
    if (announceCode == AnnounceOther) {
        clearAll();
        return false;
    }
    // Room for every argument with its terminator (splitting never makes a
    // text longer) and for the address key; never grown afterwards, so the
    // texts stay where they are.
    m_text.resize(2 * parts->arguments.size() + 2, boost::container::default_init);
    // For the argument text "a 0 0 5", 7 characters, the buffer has 16: the four arguments with
    // their terminators take 8, and the key "a 0 0" with its terminator takes 6.
    m_next = m_text.data();
    if (getArgs(parts->arguments) && analyseArgs())
        return true;
    clearAll();
    return false;
}

std::unique_ptr<char[]> DAZParser::strclone(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}

void DAZParser::clearVecChar(TextList& list)
{
    list.clear();
}

// Skips blanks, takes a sign and, in base 16, an optional 0x, then reads digits up to the first
// other character, so "12xy" gives 12. Null and text without digits give 0; only a number outside
// the signed 32-bit range gives no value, which the parse methods use to turn the line down.
std::optional<std::int32_t> DAZParser::leadingNumber(const char* text, int base)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // The 0x is skipped only when a hex digit follows; a bare "0x" reads as 0 and stops at the x.
    // The tests run left to right, so nothing past the terminator is looked at.
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2], base) >= 0)
        p += 2;
    // The negative side reaches one further: "-2147483648" fits but "2147483648" does not.
    // Checking after each digit keeps magnitude far below the long long range.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<std::int32_t>::min())
                                     : std::numeric_limits<std::int32_t>::max();
    long long magnitude = 0;
    for (int digit = digitValue(*p, base); digit >= 0; digit = digitValue(*++p, base)) {
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

const char* DAZParser::getAddrParamToStringAt(std::size_t i) const
{
    return i < addr.values.size() ? addr.values[i].get() : nullptr;
}

const char* DAZParser::getDevInfoParamToString() const
{
    return devInfo.params.empty() ? nullptr : devInfo.params.front().get();
}

const char* DAZParser::getDevstatusParamToString() const
{
    return devStatus.params.empty() ? nullptr : devStatus.params.front().get();
}

// Levels are kept as hex text and converted on each call: "7F" gives 127. parseMeter has already
// turned down levels that do not fit, so a 0 can be a real level, an index past the end or a text
// without digits.
std::int32_t DAZParser::getMeter(std::size_t i) const
{
    if (i >= meter.values.size())
        return 0;
    return leadingNumber(meter.values[i].get(), 16).value_or(0);
}

// notifyCommandType alone marks a notification, since only NOTIFY lines set it; the same holds for
// the other isNotify methods that leave out announceCode.
bool DAZParser::isNotifyEmergency() const
{
    return notifyCommandType == NotifyDevStatus && devStatus.kind == DevStatusRunMode
        && !devStatus.params.empty() && equals(devStatus.params.front(), "emergency");
}

bool DAZParser::isNotifyNormal() const
{
    return notifyCommandType == NotifyDevStatus && devStatus.kind == DevStatusRunMode
        && !devStatus.params.empty() && equals(devStatus.params.front(), "normal");
}

bool DAZParser::isNotifyEventCmd() const
{
    return notifyCommandType == NotifyEvent && event.name && event.value;
}

// Says only that the line is a meter notification; one with fewer than two arguments is accepted
// too and leaves the meter record cleared.
bool DAZParser::isNotifyMeter() const
{
    return announceCode == AnnounceNotify && notifyCommandType == NotifyMtr;
}

bool DAZParser::isNotifySetCmd() const
{
    return notifyCommandType == NotifySet && hasAddressAndValues();
}

bool DAZParser::isNotifySetNCmd() const
{
    return notifyCommandType == NotifySetN && hasAddressAndValues();
}

bool DAZParser::isNotifySsCurrent() const
{
    return announceCode == AnnounceNotify && notifyCommandType == NotifySsCurrent;
}

bool DAZParser::isNotifySsCurrentEx() const
{
    return announceCode == AnnounceNotify && notifyCommandType == NotifySsCurrentEx;
}

bool DAZParser::isNotifySsCurrentTEx() const
{
    return announceCode == AnnounceNotify && notifyCommandType == NotifySsCurrentTEx;
}

bool DAZParser::isResDevinfoProductnameCmd() const
{
    return (announceCode == AnnounceOK || announceCode == AnnounceOKm)
        && extendCommandType == ExtendDevInfo && devInfo.kind == DevInfoProductName;
}

// An ERROR answer to devstatus sets commandType too, but its argument goes to errorCode and
// devStatus stays cleared, so the test for params keeps it out. The address and scpmode queries
// rely on their records in the same way.
bool DAZParser::isResDevstatusRunmodeCmd() const
{
    return commandType == BasicDevStatus && devStatus.kind == DevStatusRunMode
        && !devStatus.params.empty();
}

bool DAZParser::isResEventCmd() const
{
    return extendCommandType == ExtendEvent && event.name && event.value;
}

bool DAZParser::isResGetNCmd() const
{
    return commandType == BasicGetN && hasAddressAndValues();
}

bool DAZParser::isResGetTCmd() const
{
    return commandType == BasicGetT && hasAddressAndValues();
}

bool DAZParser::isResSetGetCmd() const
{
    return (commandType == BasicSet || commandType == BasicGet) && hasAddressAndValues();
}

bool DAZParser::isResSetNCmd() const
{
    return commandType == BasicSetN && hasAddressAndValues();
}

bool DAZParser::isResScpmodeEncodingCmd() const
{
    return commandType == BasicScpMode && dazMode.kind == ScpModeEncoding && !dazMode.params.empty();
}

bool DAZParser::isResScpmodeValueTypeCmd() const
{
    return commandType == BasicScpMode && dazMode.kind == ScpModeValueType && !dazMode.params.empty();
}

bool DAZParser::isResScpmodeResolutionCmd() const
{
    return commandType == BasicScpMode && dazMode.kind == ScpModeResolution && !dazMode.params.empty();
}

bool DAZParser::isResScpmodeKeepaliveCmd() const
{
    return commandType == BasicScpMode && dazMode.kind == ScpModeKeepAlive && !dazMode.params.empty();
}

// No record is checked here, so an ERROR answer to sscurrent gives true as well, with ssCurrent
// still cleared; announceCode tells the two apart. The four queries that follow work the same way.
bool DAZParser::isResSsCurrentCmd() const
{
    return commandType == BasicSsCurrent;
}

bool DAZParser::isResSsCurrentExCmd() const
{
    return commandType == BasicSsCurrentEx;
}

bool DAZParser::isResSsCurrentTExCmd() const
{
    return commandType == BasicSsCurrentTEx;
}

bool DAZParser::isResSsRecallCmd() const
{
    return commandType == BasicSsRecall;
}

bool DAZParser::isResSsRecallExCmd() const
{
    return commandType == BasicSsRecallEx;
}

bool DAZParser::isErrorSsCurrentExUnknownCommand() const
{
    return announceCode == AnnounceError && commandType == BasicSsCurrentEx
        && errorCode == ErrorUnknownCommand;
}

bool DAZParser::isErrorSsCurrentExWrongFormat() const
{
    return announceCode == AnnounceError && commandType == BasicSsCurrentEx
        && errorCode == ErrorWrongFormat;
}

bool DAZParser::isErrorSsCurrentExInvalidArgument() const
{
    return announceCode == AnnounceError && commandType == BasicSsCurrentEx
        && errorCode == ErrorInvalidArgument;
}

void DAZParser::addArgArray(char* token, std::size_t length)
{
    token[length] = '\0';
    args.emplace_back(token);
    m_next = token + length + 1;
}

bool DAZParser::isNotifyEventNamed(const char* name) const
{
    return isNotifyEventCmd() && equals(event.name, name);
}

bool DAZParser::isResEventNamed(const char* name) const
{
    return isResEventCmd() && equals(event.name, name);
}

bool DAZParser::hasAddressAndValues() const
{
    return addr.x && addr.y && !addr.values.empty();
}

void DAZParser::analyseCommandType(std::string_view announceWord, std::string_view commandWord)
{
    parseCmdAnnounceCode(announceWord);
    // OK, OKm and ERROR all answer a request, so the command word is looked up in both reply
    // tables. The tables share no word, so at most one of the two codes is non-zero.
    if (announceCode >= AnnounceOK && announceCode <= AnnounceError) {
        parseCmdBasicCode(commandWord);
        parseCmdExtendCode(commandWord);
    } else if (announceCode == AnnounceNotify) {
        parseCmdNotifyCode(commandWord);
    }
}

// Outside double quotes a space separates arguments (a run of spaces counts
// as one); a double quote opens or closes a quoted part, and closing one ends
// the argument even when it is empty; a backslash makes the next character
// part of the argument whatever it is. The arguments are written one after
// the other into the parser's buffer, without the quotes and escapes.
bool DAZParser::getArgs(std::string_view argumentText)
{
    // The text a "b c" "" gives three arguments: a, then b c with its space, then an empty one.
    // The space after a closing quote adds nothing, because out has not moved from token since the
    // last hand-over.
    char* token = m_next;
    char* out = token;
    bool inQuotes = false;
    const auto handOverToken = [&] {
        if (!handOver(token, static_cast<std::size_t>(out - token)))
            return false;
        token = out = m_next;
        return true;
    };
    const char* p = argumentText.data();
    const char* const end = p + argumentText.size();
    while (p < end) {
        const char c = *p++;
        if (!isSpecial(c, inQuotes)) {
            *out++ = c;
        } else if (c == '\\') {
            if (p < end)
                *out++ = *p++;
        } else if (c == '"') {
            inQuotes = !inQuotes;
            if (!inQuotes && !handOverToken())
                return false;
        } else if (out != token && !handOverToken()) { // a space outside quotes
            return false;
        }
    }
    // The last argument may have no separator behind it and is then handed over here; so is the
    // text of a quote that was never closed, unless it is empty.
    return out == token || handOverToken();
}

bool DAZParser::analyseArgs()
{
    if (announceCode == AnnounceOK || announceCode == AnnounceOKm)
        return analyseReplyArgs();
    if (announceCode == AnnounceError) {
        parseErrorCode();
        return true;
    }
    if (announceCode == AnnounceNotify)
        return analyseNotifyArgs();
    return true;
}

// Commands without a case, such as sett or mtrstart, are accepted with their code and args alone.
// False comes only from a number that does not fit 32 bits, and makes analyse drop the line.
bool DAZParser::analyseReplyArgs()
{
    bool ok = true;
    switch (commandType) {
    case BasicDevStatus: parseDevStatus(); break;
    case BasicScpMode: parseDazMode(); break;
    case BasicGet: case BasicGetN: case BasicGetT: case BasicSet: case BasicSetN: parseAddr(); break;
    case BasicSsCurrent: ok = parseSsCurrent(); break;
    case BasicSsCurrentEx: ok = parseSsCurrentEx(); break;
    case BasicSsCurrentTEx: parseSsCurrentTEx(); break;
    case BasicSsRecall: ok = parseSsRecall(); break;
    case BasicSsRecallEx: ok = parseSsRecallEx(); break;
    default: break;
    }
    switch (extendCommandType) {
    case ExtendDevInfo: parseDevInfo(); break;
    // The parse call stands before the && so that it runs whatever ok holds.
    case ExtendSsNum: ok = parseSsNum() && ok; break;
    case ExtendSsInfo: ok = parseSsInfo() && ok; break;
    case ExtendSsInfoTEx: parseSsInfoTEx(); break;
    case ExtendEvent: parseEvent(); break;
    default: break;
    }
    return ok;
}

// The ssrecall notifications have no case here, so only their code and args are kept, while the
// sscurrent ones fill the same records as the replies do.
bool DAZParser::analyseNotifyArgs()
{
    switch (notifyCommandType) {
    case NotifyDevStatus: parseDevStatus(); return true;
    case NotifySet: case NotifySetN: parseAddr(); return true;
    case NotifyMtr: return parseMeter();
    case NotifySsCurrent: return parseSsCurrent();
    case NotifySsCurrentEx: return parseSsCurrentEx();
    case NotifySsCurrentTEx: parseSsCurrentTEx(); return true;
    case NotifyEvent: parseEvent(); return true;
    default: return true;
    }
}

void DAZParser::parseCmdAnnounceCode(std::string_view word)
{
    announceCode = keywordCode(announceWords, word);
}

void DAZParser::parseCmdBasicCode(std::string_view word)
{
    commandType = keywordCode(basicWords, word);
}

void DAZParser::parseCmdExtendCode(std::string_view word)
{
    extendCommandType = keywordCode(extendWords, word);
}

void DAZParser::parseCmdNotifyCode(std::string_view word)
{
    notifyCommandType = keywordCode(notifyWords, word);
}

// For "MIXER:Current/InCh/Fader/On 3 0 1" the key is "MIXER:Current/InCh/Fader/On 3 0" and values
// holds "1". With fewer than three arguments the record stays cleared and the line is still
// accepted.
void DAZParser::parseAddr()
{
    addr.clear();
    if (args.size() < 3)
        return;
    addr.address = args[0];
    addr.x = args[1];
    addr.y = args[2];
    // The key goes behind the arguments: "address x y".
    char* key = m_next;
    char* out = key;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t length = argLength(i);
        std::memcpy(out, args[i].get(), length);
        out += length;
        *out++ = i < 2 ? ' ' : '\0';
    }
    // m_next may move only now: with exactly three arguments argLength(2) measures up to its old
    // position.
    m_next = out;
    addr.key = Text(key);
    addr.values = argsFrom(3);
}

void DAZParser::parseDevStatus()
{
    devStatus.clear();
    if (args.empty())
        return;
    devStatus.kind = keywordCode(devStatusWords, args[0].get());
    if (devStatus.kind != DevStatusNone)
        devStatus.params = argsFrom(1);
}

void DAZParser::parseDevInfo()
{
    devInfo.clear();
    if (args.empty())
        return;
    devInfo.kind = keywordCode(devInfoWords, args[0].get());
    // Unlike in parseDevStatus and parseDazMode, the parameters are kept even when the item word
    // is unlisted and kind is 0.
    devInfo.params = argsFrom(1);
}

void DAZParser::parseDazMode()
{
    dazMode.clear();
    if (args.empty())
        return;
    dazMode.kind = keywordCode(scpModeWords, args[0].get());
    if (dazMode.kind != ScpModeNone)
        dazMode.params = argsFrom(1);
}

void DAZParser::parseErrorCode()
{
    errorCode = args.empty() ? 0 : keywordCode(errorWords, args[0].get());
}

void DAZParser::parseEvent()
{
    event.clear();
    if (args.empty())
        return;
    event.name = args[0];
    if (args.size() > 1)
        event.value = args[1];
}

bool DAZParser::parseMeter()
{
    meter.clear();
    if (args.size() < 2)
        return true;
    // The levels start behind the address and the type. All are checked before the record is
    // filled, so that getMeter can convert them later without failing; "80000000" is one more than
    // the largest signed 32-bit number and drops the line. Without any levels the check passes.
    const bool levelsFit = std::all_of(args.begin() + 2, args.end(),
        [](const Text& level) { return leadingNumber(level.get(), 16).has_value(); });
    if (!levelsFit)
        return false;
    meter.address = args[0];
    meter.type = keywordCode(meterTypeWords, args[1].get());
    meter.values = argsFrom(2);
    return true;
}

// The number is checked before the record takes anything. An empty argument list is no failure:
// the line is accepted and the record stays cleared.
bool DAZParser::parseSsCurrent()
{
    ssCurrent.clear();
    if (args.empty())
        return true;
    const auto number = leadingNumber(args[0].get());
    if (!number)
        return false;
    ssCurrent.number = *number;
    if (args.size() > 1)
        ssCurrent.name = args[1];
    return true;
}

bool DAZParser::parseSsCurrentEx()
{
    ssCurrentEx.clear();
    if (args.size() < 2)
        return true;
    const auto number = leadingNumber(args[1].get());
    if (!number)
        return false;
    ssCurrentEx.bank = args[0];
    ssCurrentEx.number = *number;
    if (args.size() > 2)
        ssCurrentEx.extra = args[2];
    return true;
}

// The number stays text here, so a form such as "1.20" is kept as sent, and with no range to check
// there is no failure to report.
void DAZParser::parseSsCurrentTEx()
{
    ssCurrentTEx.clear();
    if (args.size() < 2)
        return;
    ssCurrentTEx.bank = args[0];
    ssCurrentTEx.numberText = args[1];
    if (args.size() > 2)
        ssCurrentTEx.extra = args[2];
}

bool DAZParser::parseSsNum()
{
    ssNum.clear();
    if (args.empty())
        return true;
    const auto number = leadingNumber(args[0].get());
    // When the number does not fit, the -1 lasts only until analyse sees the false result and
    // calls clearAll.
    ssNum.number = number.value_or(-1);
    return number.has_value();
}

bool DAZParser::parseSsInfo()
{
    ssInfo.clear();
    if (args.empty())
        return true;
    const auto number = leadingNumber(args[0].get());
    if (!number)
        return false;
    ssInfo.number = *number;
    fillSnapshotInfo(ssInfo, args);
    return true;
}

void DAZParser::parseSsInfoTEx()
{
    ssInfoTEx.clear();
    if (args.empty())
        return;
    ssInfoTEx.numberText = args[0];
    fillSnapshotInfo(ssInfoTEx, args);
}

bool DAZParser::parseSsRecall()
{
    ssRecall.clear();
    if (args.empty())
        return true;
    const auto number = leadingNumber(args[0].get());
    ssRecall.number = number.value_or(-1);
    return number.has_value();
}

bool DAZParser::parseSsRecallEx()
{
    ssRecallEx.clear();
    if (args.size() < 2)
        return true;
    const auto number = leadingNumber(args[1].get());
    if (!number)
        return false;
    ssRecallEx.bank = args[0];
    ssRecallEx.number = *number;
    return true;
}

// One argument more than kMaxArgCount makes the whole line fail instead of being cut off, so no
// record is built from part of a line.
bool DAZParser::handOver(char* token, std::size_t length)
{
    if (args.size() >= kMaxArgCount)
        return false;
    addArgArray(token, length);
    return true;
}

// The arguments lie one behind the other in m_text, each with its
// terminator, and m_next is right behind the last one until something else
// is written there.
std::size_t DAZParser::argLength(std::size_t i) const
{
    // With "On" at offset 0 and "3" at offset 3, the first length is 3 - 0 - 1 = 2. The last
    // argument has no next one, so m_next takes its place.
    const char* next = i + 1 < args.size() ? args[i + 1].get() : m_next;
    return static_cast<std::size_t>(next - args[i].get()) - 1;
}

DAZParser::TextRange DAZParser::argsFrom(std::size_t first) const
{
    return first < args.size() ? TextRange(args.data() + first, args.size() - first) : TextRange();
}

// The records refer to text in m_text, so they are emptied together with it; a pointer got from
// one of the query methods must not be used after this.
void DAZParser::clearAll()
{
    announceCode = commandType = extendCommandType = notifyCommandType = errorCode = 0;
    dazMode.clear();
    devStatus.clear();
    addr.clear();
    ssCurrent.clear();
    ssCurrentEx.clear();
    ssCurrentTEx.clear();
    ssNum.clear();
    ssInfo.clear();
    ssInfoTEx.clear();
    ssRecall.clear();
    ssRecallEx.clear();
    devInfo.clear();
    event.clear();
    meter.clear();
    clearVecChar(args);
    m_text.clear();
    m_next = nullptr;
}

} // namespace TRLN_Communications
