#pragma once

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace TRLN_Communications {

// Reads one reply or notification line of the DAZ text protocol.
//
// A line is "<announce> <command> <arguments>". The parser classifies the
// announce word and the command word, splits the arguments (double quotes
// group, a backslash takes the next character literally) and interprets them
// per command into the records below. A device makes one parser per received
// line, calls analyse once, consults the predicates and fields, and drops it.
//
// Number fields are read the way the C library reads a number: leading
// blanks, a sign and the digits that follow; a field that begins with no
// digit reads 0.
//
// Every text the parser hands out (arguments, record fields, the address
// key) lies in one buffer of the parser, written once while the line is
// split: no field is copied again. The texts live as long as the parser.
//
// Nothing from the wire is trusted: over-long lines, too many arguments and
// numbers that do not fit 32 bits make analyse return false, and the parser
// then holds only initial values. Nothing here throws except allocation.
class DAZParser
{
public:
    // A NUL-terminated text in the parser's buffer; null when absent.
    class Text
    {
    public:
        constexpr Text() = default;
        explicit constexpr Text(const char* text) : m_text(text) {}
        const char* get() const { return m_text; }
        explicit operator bool() const { return m_text != nullptr; }
        friend bool operator==(const Text& text, std::nullptr_t) { return text.m_text == nullptr; }
        friend bool operator!=(const Text& text, std::nullptr_t) { return text.m_text != nullptr; }

    private:
        const char* m_text = nullptr;
    };
    // The split arguments; a line with up to 16 of them needs no allocation.
    using TextList = boost::container::small_vector<Text, 16>;

    // A run of the split arguments (the values after an address, the
    // parameters after a keyword).
    class TextRange
    {
    public:
        TextRange() = default;
        TextRange(const Text* first, std::size_t count) : m_first(first), m_count(count) {}
        std::size_t size() const { return m_count; }
        bool empty() const { return m_count == 0; }
        const Text& operator[](std::size_t i) const { return m_first[i]; }
        const Text& front() const { return m_first[0]; }
        const Text* begin() const { return m_first; }
        const Text* end() const { return m_first + m_count; }

    private:
        const Text* m_first = nullptr;
        std::size_t m_count = 0;
    };

    // Lines longer than this (in bytes, line end included) are rejected.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;
    // Lines that split into more arguments than this are rejected.
    static constexpr std::size_t kMaxArgCount = 4096;

    enum AnnounceCode : std::int32_t { AnnounceOther = 0, AnnounceOK, AnnounceOKm, AnnounceError, AnnounceNotify };

    enum BasicCommand : std::int32_t {
        BasicNone = 0, BasicDevStatus, BasicDevMode, BasicScpMode, BasicGet, BasicGetN, BasicGetT,
        BasicSet, BasicSetN, BasicSetT, BasicSetR, BasicMtrStart, BasicMtrStop, BasicSsCurrent,
        BasicSsCurrentEx, BasicSsCurrentTEx, BasicSsRecall, BasicSsRecallEx
    };

    enum ExtendCommand : std::int32_t {
        ExtendNone = 0, ExtendDevInfo, ExtendPrmNum, ExtendPrmInfo, ExtendMtrNum, ExtendMtrInfo,
        ExtendSsNum, ExtendSsInfo, ExtendSsInfoTEx, ExtendSsUpdate, ExtendEvent
    };

    enum NotifyCommand : std::int32_t {
        NotifyNone = 0, NotifyDevStatus, NotifySet, NotifySetN, NotifyMtr, NotifySsRecall,
        NotifySsRecallEx, NotifySsRecallTEx, NotifySsCurrent, NotifySsCurrentEx,
        NotifySsCurrentTEx, NotifyEvent
    };

    enum DevStatusKind : std::int32_t {
        DevStatusNone = 0, DevStatusRunMode, DevStatusError, DevStatusFs, DevStatusLockStatus,
        DevStatusPower1, DevStatusPower2
    };

    enum ScpModeKind : std::int32_t {
        ScpModeNone = 0, ScpModeEncoding, ScpModeValueType, ScpModeSsType, ScpModeResolution,
        ScpModeKeepAlive
    };

    enum DevInfoKind : std::int32_t { DevInfoNone = 0, DevInfoProductName = 9 };

    enum ErrorCode : std::int32_t {
        ErrorNone = 0, ErrorUnknownCommand, ErrorWrongFormat, ErrorInvalidArgument
    };

    // A keyword from a keyword table and the texts after it
    // (devstatus, scpmode and devinfo replies).
    struct KindParams {
        std::int32_t kind = 0;
        TextRange params;
        void clear() { *this = KindParams(); }
    };

    // A parameter address with its x and y indexes and the values after them.
    struct Address {
        Text key; // address, x and y joined by single spaces
        Text address;
        Text x;
        Text y;
        TextRange values;
        void clear() { *this = Address(); }
    };

    struct SsCurrent {
        std::int32_t number = -1;
        Text name;
        void clear() { *this = SsCurrent(); }
    };

    struct SsCurrentEx {
        std::int32_t number = -1;
        Text bank;
        Text extra;
        void clear() { *this = SsCurrentEx(); }
    };

    struct SsCurrentTEx {
        Text numberText;
        Text bank;
        Text extra;
        void clear() { *this = SsCurrentTEx(); }
    };

    struct SsNum {
        std::int32_t number = -1;
        void clear() { *this = SsNum(); }
    };

    struct SsInfo {
        std::int32_t number = -1;
        Text text1;
        Text text2;
        Text text3;
        std::int32_t state = 0;
        void clear() { *this = SsInfo(); }
    };

    struct SsInfoTEx {
        Text numberText;
        Text text1;
        Text text2;
        Text text3;
        std::int32_t state = 0;
        void clear() { *this = SsInfoTEx(); }
    };

    struct SsRecall {
        std::int32_t number = -1;
        void clear() { *this = SsRecall(); }
    };

    struct SsRecallEx {
        std::int32_t number = -1;
        Text bank;
        void clear() { *this = SsRecallEx(); }
    };

    struct Event {
        Text name;
        Text value;
        void clear() { *this = Event(); }
    };

    struct Meter {
        Text address;
        std::int32_t type = 0;
        TextRange values; // hexadecimal levels, range-checked when the line is read
        void clear() { *this = Meter(); }
    };

    DAZParser() = default;
    DAZParser(const DAZParser&) = delete;
    DAZParser& operator=(const DAZParser&) = delete;
    virtual ~DAZParser();

    // Parses one NUL-terminated line; true when it is a well-formed line with
    // a known announce word. On false every field keeps its initial value.
    bool analyse(const char* line);

    // A new array holding a copy of text and its terminator; null for null.
    static std::unique_ptr<char[]> strclone(const char* text);
    // Empties the list.
    static void clearVecChar(TextList& list);
    // The number that text begins with, read as the C library reads it
    // (leading blanks, a sign, the digits of the base; base 16 also takes a
    // "0x"); 0 when it begins with no digit or text is null. None when the
    // number does not fit 32 bits signed.
    static std::optional<std::int32_t> leadingNumber(const char* text, int base = 10);

    // addr.values[i], or null when there is no such value.
    const char* getAddrParamToStringAt(std::size_t i) const;
    // devInfo.params[0], or null when there is none.
    const char* getDevInfoParamToString() const;
    // devStatus.params[0], or null when there is none.
    const char* getDevstatusParamToString() const;
    // meter.values[i] as a hexadecimal number, or 0 when there is no such value.
    std::int32_t getMeter(std::size_t i) const;

    bool isNotifyEmergency() const;
    bool isNotifyNormal() const;
    bool isNotifyEventCmd() const;
    bool isNotifyMeter() const;
    bool isNotifySetCmd() const;
    bool isNotifySetNCmd() const;
    bool isNotifySsCurrent() const;
    bool isNotifySsCurrentEx() const;
    bool isNotifySsCurrentTEx() const;
    bool isResDevinfoProductnameCmd() const;
    bool isResDevstatusRunmodeCmd() const;
    bool isResEventCmd() const;
    bool isResGetNCmd() const;
    bool isResGetTCmd() const;
    bool isResSetGetCmd() const;
    bool isResSetNCmd() const;
    bool isResScpmodeEncodingCmd() const;
    bool isResScpmodeValueTypeCmd() const;
    bool isResScpmodeResolutionCmd() const;
    bool isResScpmodeKeepaliveCmd() const;
    bool isResSsCurrentCmd() const;
    bool isResSsCurrentExCmd() const;
    bool isResSsCurrentTExCmd() const;
    bool isResSsRecallCmd() const;
    bool isResSsRecallExCmd() const;
    bool isErrorSsCurrentExUnknownCommand() const;
    bool isErrorSsCurrentExWrongFormat() const;
    bool isErrorSsCurrentExInvalidArgument() const;

    std::int32_t announceCode = 0;
    std::int32_t commandType = 0;
    std::int32_t extendCommandType = 0;
    std::int32_t notifyCommandType = 0;
    std::int32_t errorCode = 0;
    KindParams dazMode;
    KindParams devStatus;
    Address addr;
    SsCurrent ssCurrent;
    SsCurrentEx ssCurrentEx;
    SsCurrentTEx ssCurrentTEx;
    SsNum ssNum;
    SsInfo ssInfo;
    SsInfoTEx ssInfoTEx;
    SsRecall ssRecall;
    SsRecallEx ssRecallEx;
    KindParams devInfo;
    Event event;
    Meter meter;
    TextList args;

protected:
    // Appends the next argument to args. The token lies in the parser's
    // buffer, length bytes, not yet terminated; a subclass may rewrite it in
    // place (only shorter) before handing it on.
    virtual void addArgArray(char* token, std::size_t length);

    // isNotifyEventCmd / isResEventCmd with the event named name.
    bool isNotifyEventNamed(const char* name) const;
    bool isResEventNamed(const char* name) const;
    bool hasAddressAndValues() const;

    void analyseCommandType(std::string_view announceWord, std::string_view commandWord);
    // Splits the argument text; false when it holds too many arguments.
    bool getArgs(std::string_view argumentText);
    // Interprets args per command; false when a number field is malformed.
    bool analyseArgs();

    void parseCmdAnnounceCode(std::string_view word);
    void parseCmdBasicCode(std::string_view word);
    void parseCmdExtendCode(std::string_view word);
    void parseCmdNotifyCode(std::string_view word);
    void parseAddr();
    void parseDevStatus();
    void parseDevInfo();
    void parseDazMode();
    void parseErrorCode();
    void parseEvent();
    bool parseMeter();
    bool parseSsCurrent();
    bool parseSsCurrentEx();
    void parseSsCurrentTEx();
    bool parseSsNum();
    bool parseSsInfo();
    void parseSsInfoTEx();
    bool parseSsRecall();
    bool parseSsRecallEx();

private:
    bool analyseReplyArgs();
    bool analyseNotifyArgs();
    bool handOver(char* token, std::size_t length);
    TextRange argsFrom(std::size_t first) const;
    // The length of args[i], while nothing but the arguments is written.
    std::size_t argLength(std::size_t i) const;
    void clearAll();

    // The texts of the line: every argument, then the address key.
    boost::container::small_vector<char, 256> m_text;
    // Where the next text goes in m_text.
    char* m_next = nullptr;
};

} // namespace TRLN_Communications
