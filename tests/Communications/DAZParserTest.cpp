/*
 * Feeds text lines to three protocol parsers and compares the state each leaves behind with an
 * expected text. A table row names a parser, a line, the result wanted from analyse() and a
 * snapshot; parse() builds a fresh parser, runs analyse() and has Snapshot render the changed
 * fields and the predicates that hold. Comparing whole snapshots shows stray fields as well as
 * absent ones, and it fixes the order in which fields and predicates are written. The tests after
 * the table cover what a row cannot express: a null line, getter bounds, the string helpers, and
 * lines at or beyond the size limits.
 */
#include "Controller/Communications/DAZ/DAZParser.h"
#include "Controller/Communications/QRV/QRVParser.h"
#include "Controller/Communications/ZGN/ZGNParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using TRLN_Communications::DAZParser;
using TRLN_Communications::QRVParser;
using TRLN_Communications::ZGNParser;

// Pairs a printable name with a pointer to a const, argument-free member function, so that a list
// of checks can be run in a loop and the ones that hold reported by name.
template <class Parser>
using Predicate = std::pair<const char*, bool (Parser::*)() const>;

// The # operator turns the method name into the text that later appears after "true=", so renaming
// a predicate also changes the expected snapshots that mention it.
#define PREDICATE(Class, name) Predicate<Class>{#name, &Class::name}

// List order is output order: isResSsCurrentExCmd stands before the isError entries, which gives
// "true=isResSsCurrentExCmd,isErrorSsCurrentExInvalidArgument". A predicate may ask for more than
// the right command. "OK devstatus runmode normal" satisfies isResDevstatusRunmodeCmd but "OK
// devstatus runmode" does not, while isResSsCurrentExCmd holds even when the record stays
// unfilled. A predicate left out of this list is not seen by the table.
const std::vector<Predicate<DAZParser>> dazPredicates = {
    PREDICATE(DAZParser, isNotifyEmergency),
    PREDICATE(DAZParser, isNotifyNormal),
    PREDICATE(DAZParser, isNotifyEventCmd),
    PREDICATE(DAZParser, isNotifyMeter),
    PREDICATE(DAZParser, isNotifySetCmd),
    PREDICATE(DAZParser, isNotifySetNCmd),
    PREDICATE(DAZParser, isNotifySsCurrent),
    PREDICATE(DAZParser, isNotifySsCurrentEx),
    PREDICATE(DAZParser, isNotifySsCurrentTEx),
    PREDICATE(DAZParser, isResDevinfoProductnameCmd),
    PREDICATE(DAZParser, isResDevstatusRunmodeCmd),
    PREDICATE(DAZParser, isResEventCmd),
    PREDICATE(DAZParser, isResGetNCmd),
    PREDICATE(DAZParser, isResGetTCmd),
    PREDICATE(DAZParser, isResSetGetCmd),
    PREDICATE(DAZParser, isResSetNCmd),
    PREDICATE(DAZParser, isResScpmodeEncodingCmd),
    PREDICATE(DAZParser, isResScpmodeValueTypeCmd),
    PREDICATE(DAZParser, isResScpmodeResolutionCmd),
    PREDICATE(DAZParser, isResScpmodeKeepaliveCmd),
    PREDICATE(DAZParser, isResSsCurrentCmd),
    PREDICATE(DAZParser, isResSsCurrentExCmd),
    PREDICATE(DAZParser, isResSsCurrentTExCmd),
    PREDICATE(DAZParser, isResSsRecallCmd),
    PREDICATE(DAZParser, isResSsRecallExCmd),
    PREDICATE(DAZParser, isErrorSsCurrentExUnknownCommand),
    PREDICATE(DAZParser, isErrorSsCurrentExWrongFormat),
    PREDICATE(DAZParser, isErrorSsCurrentExInvalidArgument),
};

// Applied after dazPredicates, so these names follow the general ones, as in
// "isResEventCmd,isResAudioPlayerGetStatus". The event prefix matters as well: the table's
// ZGNParser row with "QRV:AudioPlayerTransport" satisfies isResEventCmd and none of these.
const std::vector<Predicate<ZGNParser>> zgnPredicates = {
    PREDICATE(ZGNParser, isNotifyAudioPlayerSetCurrentSong),
    PREDICATE(ZGNParser, isNotifyAudioPlayerTransport),
    PREDICATE(ZGNParser, isNotifyMedia),
    PREDICATE(ZGNParser, isNotifySynchronizationSetStatus),
    PREDICATE(ZGNParser, isResAudioPlayerGetCurrentSong),
    PREDICATE(ZGNParser, isResAudioPlayerGetStatus),
    PREDICATE(ZGNParser, isResAudioPlayerSetCurrentSong),
    PREDICATE(ZGNParser, isResAudioPlayerTransport),
};

// Some names also occur in zgnPredicates, but the two lists are never run on the same parser, so a
// name in a snapshot stays unambiguous. isSynchronizationInactive depends on the event's value:
// the rows for "active" and for a missing value do not satisfy it.
const std::vector<Predicate<QRVParser>> qrvPredicates = {
    PREDICATE(QRVParser, isNotifyAudioPlayerSetCurrentSong),
    PREDICATE(QRVParser, isNotifyAudioPlayerSetPlayMode),
    PREDICATE(QRVParser, isNotifyAudioPlayerTransport),
    PREDICATE(QRVParser, isNotifyMedia),
    PREDICATE(QRVParser, isResAudioPlayerGetCurrentSong),
    PREDICATE(QRVParser, isResAudioPlayerGetDirNameList),
    PREDICATE(QRVParser, isResAudioPlayerGetFileNameList),
    PREDICATE(QRVParser, isResAudioPlayerGetPlayMode),
    PREDICATE(QRVParser, isResAudioPlayerGetStatus),
    PREDICATE(QRVParser, isResAudioPlayerSetCurrentDir),
    PREDICATE(QRVParser, isResAudioPlayerSetCurrentSong),
    PREDICATE(QRVParser, isResAudioPlayerSetPlayMode),
    PREDICATE(QRVParser, isResAudioPlayerTransport),
    PREDICATE(QRVParser, isResParameterSetAddressMode),
    PREDICATE(QRVParser, isSynchronizationInactive),
};

#undef PREDICATE

// Renders every field that differs from its initial value, then the names of
// the predicates that hold. A parser that holds only initial values renders
// as an empty text. Texts show as <text>, lists as a run of them.
class Snapshot
{
public:
    // Reads the fields at once and copies them into text, so analyse() must have run before this
    // and the parser need not outlive the snapshot. The derived parsers bind to the same
    // reference, which is why one constructor serves the three families.
    explicit Snapshot(const DAZParser& parser) { describe(parser); }

    // Appends to what earlier calls collected, so the order of calls decides the order of names.
    // Both arguments take part in deducing Parser; a derived parser checked against a base list
    // therefore needs the template argument spelled out.
    template <class Parser>
    void addTruePredicates(const Parser& parser, const std::vector<Predicate<Parser>>& predicates)
    {
        // The parentheses round parser.*predicate are required, because a function call binds more
        // tightly than the .* operator.
        for (const auto& [name, predicate] : predicates)
            if ((parser.*predicate)())
                truePredicates.push_back(name);
    }

    // Joins both halves into the final text. Fields that wrote " command=1" and two predicates a
    // and b give "command=1 true=a,b": the first name brings the " true=" label, the later ones a
    // comma.
    std::string str() const
    {
        std::string result = fields.str();
        for (std::size_t i = 0; i < truePredicates.size(); ++i)
            result += (i == 0 ? " true=" : ",") + truePredicates[i];
        // Whichever piece comes first has written a leading blank, and substr(1) cuts it off. The
        // check for an empty text is needed because substr(1) on an empty string throws
        // std::out_of_range.
        return result.empty() ? result : result.substr(1);
    }

private:
    // Each entry starts with its own blank, which lets the helpers append without knowing whether
    // anything came before.
    std::ostringstream fields;
    std::vector<std::string> truePredicates;

    // The caller passes the initial value because it differs between fields: 0 for codes and
    // kinds, -1 for snapshot numbers. With -1, a parsed 0 still shows, as in "ssCurrent.number=0".
    // A line that really carries the initial value cannot be told from an unset field here.
    void number(const char* name, std::int32_t value, std::int32_t initial)
    {
        if (value != initial)
            fields << ' ' << name << '=' << value;
    }

    // A null pointer means the field was not set and leaves no trace, while an empty text is still
    // written, as "name=<>". The brackets keep leading blanks and empty texts visible in a failure
    // message.
    void text(const char* name, const DAZParser::Text& value)
    {
        if (value)
            fields << ' ' << name << "=<" << value.get() << '>';
    }

    // An empty list is left out, but a list holding one empty text gives "name=<>", so the two
    // cases stay distinct. Elements must not be null, since get() goes straight to the stream.
    // Being a template, it accepts any container whose elements offer get().
    template <class Texts>
    void list(const char* name, const Texts& values)
    {
        if (values.empty())
            return;
        fields << ' ' << name << '=';
        for (const auto& value : values)
            fields << '<' << value.get() << '>';
    }

    // Kind and parameters are judged separately, so one can show without the other: "OK scpmode
    // keepalive" gives a kind alone, and "OK devinfo bogus a b" gives parameters alone. The joined
    // name is a temporary that lives until the call ends, long enough because the helpers merely
    // stream it.
    void kindParams(const std::string& name, const DAZParser::KindParams& record)
    {
        number((name + ".kind").c_str(), record.kind, 0);
        list((name + ".params").c_str(), record.params);
    }

    // The calls run in the order the expected texts use, with the raw arguments last, so moving
    // one breaks the rows that show that field. A field added to DAZParser stays invisible to the
    // table until it is rendered here.
    void describe(const DAZParser& p)
    {
        number("announce", p.announceCode, 0);
        number("command", p.commandType, 0);
        number("extend", p.extendCommandType, 0);
        number("notify", p.notifyCommandType, 0);
        number("error", p.errorCode, 0);
        kindParams("dazMode", p.dazMode);
        kindParams("devStatus", p.devStatus);
        kindParams("devInfo", p.devInfo);
        describeAddrEventMeter(p);
        describeSnapshots(p);
        list("args", p.args);
    }

    // Coordinates and meter values are kept as texts, so they print as they were sent: "1a" stays
    // "1a", and the conversion to a number is tested through getMeter(). The key is the address
    // and both coordinates joined by blanks, for instance "A:B 0 0".
    void describeAddrEventMeter(const DAZParser& p)
    {
        text("addr.key", p.addr.key);
        text("addr.address", p.addr.address);
        text("addr.x", p.addr.x);
        text("addr.y", p.addr.y);
        list("addr.values", p.addr.values);
        text("event.name", p.event.name);
        text("event.value", p.event.value);
        text("meter.address", p.meter.address);
        number("meter.type", p.meter.type, 0);
        list("meter.values", p.meter.values);
    }

    // Snapshot numbers start at -1 because 0 is a possible parse result, whereas the two state
    // fields start at 0. The TEx records hold their number as text, which keeps leading zeros:
    // "0005" is rendered as "<0005>", not as 5.
    void describeSnapshots(const DAZParser& p)
    {
        number("ssCurrent.number", p.ssCurrent.number, -1);
        text("ssCurrent.name", p.ssCurrent.name);
        number("ssCurrentEx.number", p.ssCurrentEx.number, -1);
        text("ssCurrentEx.bank", p.ssCurrentEx.bank);
        text("ssCurrentEx.extra", p.ssCurrentEx.extra);
        text("ssCurrentTEx.numberText", p.ssCurrentTEx.numberText);
        text("ssCurrentTEx.bank", p.ssCurrentTEx.bank);
        text("ssCurrentTEx.extra", p.ssCurrentTEx.extra);
        number("ssNum.number", p.ssNum.number, -1);
        number("ssInfo.number", p.ssInfo.number, -1);
        text("ssInfo.text1", p.ssInfo.text1);
        number("ssInfo.state", p.ssInfo.state, 0);
        text("ssInfo.text2", p.ssInfo.text2);
        text("ssInfo.text3", p.ssInfo.text3);
        text("ssInfoTEx.numberText", p.ssInfoTEx.numberText);
        text("ssInfoTEx.text1", p.ssInfoTEx.text1);
        number("ssInfoTEx.state", p.ssInfoTEx.state, 0);
        text("ssInfoTEx.text2", p.ssInfoTEx.text2);
        text("ssInfoTEx.text3", p.ssInfoTEx.text3);
        number("ssRecall.number", p.ssRecall.number, -1);
        number("ssRecallEx.number", p.ssRecallEx.number, -1);
        text("ssRecallEx.bank", p.ssRecallEx.bank);
    }
};

// Selects the parser class that parse() creates. The same line can give different results: for "OK
// get QRV:Index_007 0 0" the Daz row keeps the zeros, while the similar Qrv row ends up with
// "QRV:Index_7".
enum class Family { Daz, Zgn, Qrv };

// Holds the outcome by value, so it remains usable after the parser created inside parse() is
// gone.
struct ParseResult {
    bool ok;
    std::string snapshot;
};

// Each call starts from a new parser, so no row can see state left by an earlier one. The branches
// repeat the same steps because the parser type and the predicate list change together. For the
// two player families the general predicates run first and the family's own second, the order the
// expected texts rely on.
ParseResult parse(Family family, const char* line)
{
    if (family == Family::Zgn) {
        ZGNParser parser;
        // Must come before the Snapshot, whose constructor reads the fields immediately; the other
        // way round, the fields would be rendered with their initial values.
        const bool ok = parser.analyse(line);
        Snapshot snapshot(parser);
        // The explicit DAZParser makes the compiler treat the parser as its base class. Left to
        // deduction, the first argument would give ZGNParser and the second DAZParser, and the
        // call would not compile.
        snapshot.addTruePredicates<DAZParser>(parser, dazPredicates);
        snapshot.addTruePredicates(parser, zgnPredicates);
        return {ok, snapshot.str()};
    }
    if (family == Family::Qrv) {
        QRVParser parser;
        const bool ok = parser.analyse(line);
        Snapshot snapshot(parser);
        snapshot.addTruePredicates<DAZParser>(parser, dazPredicates);
        snapshot.addTruePredicates(parser, qrvPredicates);
        return {ok, snapshot.str()};
    }
    // Handles Family::Daz, and would also take an enumerator added without a branch of its own.
    DAZParser parser;
    const bool ok = parser.analyse(line);
    Snapshot snapshot(parser);
    snapshot.addTruePredicates(parser, dazPredicates);
    return {ok, snapshot.str()};
}

// One table row. A line can be accepted although its keywords are unknown: "OK devstatus bogus
// normal" returns true, yet fills no devStatus record.
struct ParserCase {
    Family family;
    const char* line;
    bool ok;
    const char* expected; // the snapshot; empty when the parser holds initial values only
};

// Adjacent string literals are joined, so a continued expectation must begin with a blank. The
// first word sets announce: OK gives 1, OKm 2, ERROR 3, NOTIFY 4. Replies report their second word
// as command or extend, notifications as notify, and an unknown one leaves these at 0. What
// follows becomes args and, if it fits, a record. Thus "OKm get A:B 0 0 5" gives announce=2,
// command=4, the address "A:B", x and y "0" and one value "5", whereas "OK set A:B 0" has too few
// arguments for an address and shows args alone.
const ParserCase parserCases[] = {
    // Replies with their records and predicates.
    {Family::Daz, "OK devstatus runmode normal", true,
     "announce=1 command=1 devStatus.kind=1 devStatus.params=<normal> args=<runmode><normal>"
     " true=isResDevstatusRunmodeCmd"},
    {Family::Daz, "OK devstatus runmode normal\r\n", true,
     "announce=1 command=1 devStatus.kind=1 devStatus.params=<normal> args=<runmode><normal>"
     " true=isResDevstatusRunmodeCmd"},
    {Family::Daz, "OK devstatus runmode", true,
     "announce=1 command=1 devStatus.kind=1 args=<runmode>"},
    {Family::Daz, "OK devstatus bogus normal", true, "announce=1 command=1 args=<bogus><normal>"},
    {Family::Daz, "OKm get A:B 0 0 5", true,
     "announce=2 command=4 addr.key=<A:B 0 0> addr.address=<A:B> addr.x=<0> addr.y=<0>"
     " addr.values=<5> args=<A:B><0><0><5> true=isResSetGetCmd"},
    {Family::Daz, "OK set A:B 0 0", true,
     "announce=1 command=7 addr.key=<A:B 0 0> addr.address=<A:B> addr.x=<0> addr.y=<0>"
     " args=<A:B><0><0>"},
    {Family::Daz, "OK set A:B 0", true, "announce=1 command=7 args=<A:B><0>"},
    {Family::Daz, "OK getn A:B 1 2 -32768", true,
     "announce=1 command=5 addr.key=<A:B 1 2> addr.address=<A:B> addr.x=<1> addr.y=<2>"
     " addr.values=<-32768> args=<A:B><1><2><-32768> true=isResGetNCmd"},
    {Family::Daz, "OK gett A:T 0 0 \"\"", true,
     "announce=1 command=6 addr.key=<A:T 0 0> addr.address=<A:T> addr.x=<0> addr.y=<0>"
     " addr.values=<> args=<A:T><0><0><> true=isResGetTCmd"},
    {Family::Daz, "OK setn A:B 0 0 12 \"-\"", true,
     "announce=1 command=8 addr.key=<A:B 0 0> addr.address=<A:B> addr.x=<0> addr.y=<0>"
     " addr.values=<12><-> args=<A:B><0><0><12><-> true=isResSetNCmd"},
    {Family::Daz, "OK scpmode encoding utf8", true,
     "announce=1 command=3 dazMode.kind=1 dazMode.params=<utf8> args=<encoding><utf8>"
     " true=isResScpmodeEncodingCmd"},
    {Family::Daz, "OK scpmode valuetype raw", true,
     "announce=1 command=3 dazMode.kind=2 dazMode.params=<raw> args=<valuetype><raw>"
     " true=isResScpmodeValueTypeCmd"},
    {Family::Daz, "OK scpmode resolution 100", true,
     "announce=1 command=3 dazMode.kind=4 dazMode.params=<100> args=<resolution><100>"
     " true=isResScpmodeResolutionCmd"},
    {Family::Daz, "OK scpmode keepalive 10000", true,
     "announce=1 command=3 dazMode.kind=5 dazMode.params=<10000> args=<keepalive><10000>"
     " true=isResScpmodeKeepaliveCmd"},
    {Family::Daz, "OK scpmode keepalive", true, "announce=1 command=3 dazMode.kind=5 args=<keepalive>"},
    {Family::Daz, "OK scpmode bogus 1", true, "announce=1 command=3 args=<bogus><1>"},
    {Family::Daz, "OK devinfo productname QL5", true,
     "announce=1 extend=1 devInfo.kind=9 devInfo.params=<QL5> args=<productname><QL5>"
     " true=isResDevinfoProductnameCmd"},
    {Family::Daz, "ERROR devinfo productname", true,
     "announce=3 extend=1 args=<productname>"},
    {Family::Daz, "OK devinfo bogus a b", true,
     "announce=1 extend=1 devInfo.params=<a><b> args=<bogus><a><b>"},
    {Family::Daz, "OK sscurrent 12 \"Scene A\"", true,
     "announce=1 command=13 ssCurrent.number=12 ssCurrent.name=<Scene A> args=<12><Scene A>"
     " true=isResSsCurrentCmd"},
    {Family::Daz, "OK sscurrent_ex MIXER:Lib/Scene -2147483648 modified", true,
     "announce=1 command=14 ssCurrentEx.number=-2147483648 ssCurrentEx.bank=<MIXER:Lib/Scene>"
     " ssCurrentEx.extra=<modified> args=<MIXER:Lib/Scene><-2147483648><modified>"
     " true=isResSsCurrentExCmd"},
    {Family::Daz, "OK sscurrent_ex MIXER:Lib/Scene", true,
     "announce=1 command=14 args=<MIXER:Lib/Scene> true=isResSsCurrentExCmd"},
    {Family::Daz, "OK sscurrentt_ex MIXER:Lib/Scene 0005", true,
     "announce=1 command=15 ssCurrentTEx.numberText=<0005> ssCurrentTEx.bank=<MIXER:Lib/Scene>"
     " args=<MIXER:Lib/Scene><0005> true=isResSsCurrentTExCmd"},
    {Family::Daz, "OK ssnum +300", true, "announce=1 extend=6 ssNum.number=300 args=<+300>"},
    {Family::Daz, "OK ssinfo 3 \"Name\" user c d", true,
     "announce=1 extend=7 ssInfo.number=3 ssInfo.text1=<Name> ssInfo.state=2 ssInfo.text2=<c>"
     " ssInfo.text3=<d> args=<3><Name><user><c><d>"},
    {Family::Daz, "OK ssinfo 3 Name user c", true,
     "announce=1 extend=7 ssInfo.number=3 args=<3><Name><user><c>"},
    {Family::Daz, "OK ssinfot_ex 003 N empty c d", true,
     "announce=1 extend=8 ssInfoTEx.numberText=<003> ssInfoTEx.text1=<N> ssInfoTEx.state=4"
     " ssInfoTEx.text2=<c> ssInfoTEx.text3=<d> args=<003><N><empty><c><d>"},
    {Family::Daz, "OK ssrecall 7", true,
     "announce=1 command=16 ssRecall.number=7 args=<7> true=isResSsRecallCmd"},
    {Family::Daz, "OK ssrecall_ex MIXER:Lib/Scene 4", true,
     "announce=1 command=17 ssRecallEx.number=4 ssRecallEx.bank=<MIXER:Lib/Scene>"
     " args=<MIXER:Lib/Scene><4> true=isResSsRecallExCmd"},
    {Family::Daz, "OK event PROC:Media", true,
     "announce=1 extend=10 event.name=<PROC:Media> args=<PROC:Media>"},
    {Family::Daz, "OK mtrstart A:M 100", true, "announce=1 command=11 args=<A:M><100>"},
    {Family::Daz, "OK prminfo 1 2", true, "announce=1 extend=3 args=<1><2>"},
    {Family::Daz, "ERROR sscurrent_ex InvalidArgument", true,
     "announce=3 command=14 error=3 args=<InvalidArgument>"
     " true=isResSsCurrentExCmd,isErrorSsCurrentExInvalidArgument"},
    {Family::Daz, "ERROR sscurrent_ex UnknownCommand", true,
     "announce=3 command=14 error=1 args=<UnknownCommand>"
     " true=isResSsCurrentExCmd,isErrorSsCurrentExUnknownCommand"},
    {Family::Daz, "ERROR sscurrent_ex WrongFormat", true,
     "announce=3 command=14 error=2 args=<WrongFormat>"
     " true=isResSsCurrentExCmd,isErrorSsCurrentExWrongFormat"},
    {Family::Daz, "ERROR get InternalError", true, "announce=3 command=4 error=14 args=<InternalError>"},
    {Family::Daz, "ERROR get Strange", true, "announce=3 command=4 args=<Strange>"},
    {Family::Daz, "ERROR bogus UnknownCommand", true, "announce=3 error=1 args=<UnknownCommand>"},

    // Notifications.
    {Family::Daz, "NOTIFY devstatus runmode emergency", true,
     "announce=4 notify=1 devStatus.kind=1 devStatus.params=<emergency> args=<runmode><emergency>"
     " true=isNotifyEmergency"},
    {Family::Daz, "NOTIFY devstatus runmode normal", true,
     "announce=4 notify=1 devStatus.kind=1 devStatus.params=<normal> args=<runmode><normal>"
     " true=isNotifyNormal"},
    {Family::Daz, "NOTIFY devstatus error emergency", true,
     "announce=4 notify=1 devStatus.kind=2 devStatus.params=<emergency> args=<error><emergency>"},
    {Family::Daz, "NOTIFY set A:B/C 3 0 120 \"a b\"", true,
     "announce=4 notify=2 addr.key=<A:B/C 3 0> addr.address=<A:B/C> addr.x=<3> addr.y=<0>"
     " addr.values=<120><a b> args=<A:B/C><3><0><120><a b> true=isNotifySetCmd"},
    {Family::Daz, "NOTIFY setn A 0 0 \"\" 5", true,
     "announce=4 notify=3 addr.key=<A 0 0> addr.address=<A> addr.x=<0> addr.y=<0>"
     " addr.values=<><5> args=<A><0><0><><5> true=isNotifySetNCmd"},
    {Family::Daz, "NOTIFY mtr A:M level 1a ff", true,
     "announce=4 notify=4 meter.address=<A:M> meter.type=1 meter.values=<1a><ff>"
     " args=<A:M><level><1a><ff> true=isNotifyMeter"},
    {Family::Daz, "NOTIFY mtr A:M Other 7FFFFFFF", true,
     "announce=4 notify=4 meter.address=<A:M> meter.values=<7FFFFFFF>"
     " args=<A:M><Other><7FFFFFFF> true=isNotifyMeter"},
    {Family::Daz, "NOTIFY mtr A:M", true, "announce=4 notify=4 args=<A:M> true=isNotifyMeter"},
    {Family::Daz, "NOTIFY ssrecall 5", true, "announce=4 notify=5 args=<5>"},
    {Family::Daz, "NOTIFY sscurrent 2", true,
     "announce=4 notify=8 ssCurrent.number=2 args=<2> true=isNotifySsCurrent"},
    {Family::Daz, "NOTIFY sscurrent_ex MIXER:Lib/Scene 5 modified", true,
     "announce=4 notify=9 ssCurrentEx.number=5 ssCurrentEx.bank=<MIXER:Lib/Scene>"
     " ssCurrentEx.extra=<modified> args=<MIXER:Lib/Scene><5><modified> true=isNotifySsCurrentEx"},
    {Family::Daz, "NOTIFY sscurrentt_ex MIXER:Lib/Scene 05", true,
     "announce=4 notify=10 ssCurrentTEx.numberText=<05> ssCurrentTEx.bank=<MIXER:Lib/Scene>"
     " args=<MIXER:Lib/Scene><05> true=isNotifySsCurrentTEx"},
    {Family::Daz, "NOTIFY get A 0 0 1", true, "announce=4 args=<A><0><0><1>"},

    // Argument splitting: escapes, quotes and spaces.
    {Family::Daz, "OK devinfo devicename \"say \\\"hi\\\"\"", true,
     "announce=1 extend=1 devInfo.kind=14 devInfo.params=<say \"hi\"> args=<devicename><say \"hi\">"},
    {Family::Daz, "OK devinfo devicename \"a\"\"b\"", true,
     "announce=1 extend=1 devInfo.kind=14 devInfo.params=<a><b> args=<devicename><a><b>"},
    {Family::Daz, "OK devinfo devicename a\"b c\"d", true,
     "announce=1 extend=1 devInfo.kind=14 devInfo.params=<ab c><d> args=<devicename><ab c><d>"},
    {Family::Daz, "OK devinfo version   V1.0    x  ", true,
     "announce=1 extend=1 devInfo.kind=3 devInfo.params=<V1.0><x> args=<version><V1.0><x>"},
    {Family::Daz, "OK devinfo devicename a\\ b\\\\c", true,
     "announce=1 extend=1 devInfo.kind=14 devInfo.params=<a b\\c> args=<devicename><a b\\c>"},
    {Family::Daz, "OK devinfo devicename abc\\", true,
     "announce=1 extend=1 devInfo.kind=14 devInfo.params=<abc> args=<devicename><abc>"},
    {Family::Daz, "OK devinfo devicename \"ab c", true,
     "announce=1 extend=1 devInfo.kind=14 devInfo.params=<ab c> args=<devicename><ab c>"},
    {Family::Daz, "OK devinfo devicename abc\ndef ghi", true,
     "announce=1 extend=1 devInfo.kind=14 devInfo.params=<abc> args=<devicename><abc>"},
    {Family::Daz, "OK devstatus  x", true, "announce=1 command=1 args=<x>"},
    {Family::Daz, "NOTIFY bogus \"\"", true, "announce=4 args=<>"},

    // Lines that are not read.
    {Family::Daz, "", false, ""},
    {Family::Daz, "OK", false, ""},
    {Family::Daz, "OK devstatus", false, ""},
    {Family::Daz, "OK devstatus ", false, ""},
    {Family::Daz, "OK devstatus \r\n", false, ""},
    {Family::Daz, "OK  devstatus runmode", false, ""},
    {Family::Daz, " OK devstatus runmode", false, ""},
    {Family::Daz, "HELLO devstatus runmode normal", false, ""},
    {Family::Daz, "ok devstatus runmode normal", false, ""},
    {Family::Daz, "OK\tdevstatus runmode normal", false, ""},

    // Number fields read the number they begin with, 0 when there is none;
    // a number that does not fit 32 bits drops the whole line.
    {Family::Daz, "OK sscurrent 12x", true,
     "announce=1 command=13 ssCurrent.number=12 args=<12x> true=isResSsCurrentCmd"},
    {Family::Daz, "OK sscurrent \" 12\"", true,
     "announce=1 command=13 ssCurrent.number=12 args=< 12> true=isResSsCurrentCmd"},
    {Family::Daz, "OK sscurrent \"\"", true,
     "announce=1 command=13 ssCurrent.number=0 args=<> true=isResSsCurrentCmd"},
    {Family::Daz, "OK ssrecall_ex bank 0x10", true,
     "announce=1 command=17 ssRecallEx.number=0 ssRecallEx.bank=<bank> args=<bank><0x10> true=isResSsRecallExCmd"},
    {Family::Daz, "OK ssrecall -", true, "announce=1 command=16 ssRecall.number=0 args=<-> true=isResSsRecallCmd"},
    {Family::Daz, "OK ssnum +", true, "announce=1 extend=6 ssNum.number=0 args=<+>"},
    {Family::Daz, "OK ssinfo 1.5 a user b c", true,
     "announce=1 extend=7 ssInfo.number=1 ssInfo.text1=<a> ssInfo.state=2 ssInfo.text2=<b> ssInfo.text3=<c>"
     " args=<1.5><a><user><b><c>"},
    {Family::Daz, "NOTIFY mtr A:M level zz 1a -1 0x1a \"\"", true,
     "announce=4 notify=4 meter.address=<A:M> meter.type=1 meter.values=<zz><1a><-1><0x1a><>"
     " args=<A:M><level><zz><1a><-1><0x1a><> true=isNotifyMeter"},
    {Family::Daz, "OK sscurrent 2147483648", false, ""},
    {Family::Daz, "OK sscurrent -2147483649", false, ""},
    {Family::Daz, "OK sscurrent 99999999999999999999999abc", false, ""},
    {Family::Daz, "NOTIFY sscurrent_ex bank 99999999999999999999999", false, ""},
    {Family::Daz, "OK ssnum 4294967296", false, ""},
    {Family::Daz, "OK ssinfo -2147483649 a user b c", false, ""},
    {Family::Daz, "NOTIFY mtr A:M level 80000000", false, ""},
    {Family::Daz, "NOTIFY mtr A:M level 1a -80000001", false, ""},

    // The player families.
    {Family::Zgn, "OK event PROC:AudioPlayerGetStatus play", true,
     "announce=1 extend=10 event.name=<PROC:AudioPlayerGetStatus> event.value=<play>"
     " args=<PROC:AudioPlayerGetStatus><play> true=isResEventCmd,isResAudioPlayerGetStatus"},
    {Family::Zgn, "NOTIFY event PROC:Media \"no card\"", true,
     "announce=4 notify=11 event.name=<PROC:Media> event.value=<no card>"
     " args=<PROC:Media><no card> true=isNotifyEventCmd,isNotifyMedia"},
    {Family::Zgn, "NOTIFY event PROC:SynchronizationSetStatus", true,
     "announce=4 notify=11 event.name=<PROC:SynchronizationSetStatus>"
     " args=<PROC:SynchronizationSetStatus>"},
    {Family::Zgn, "OK event QRV:AudioPlayerTransport play", true,
     "announce=1 extend=10 event.name=<QRV:AudioPlayerTransport> event.value=<play>"
     " args=<QRV:AudioPlayerTransport><play> true=isResEventCmd"},
    {Family::Qrv, "NOTIFY event QRV:SynchronizationSetStatus inactive", true,
     "announce=4 notify=11 event.name=<QRV:SynchronizationSetStatus> event.value=<inactive>"
     " args=<QRV:SynchronizationSetStatus><inactive> true=isNotifyEventCmd,isSynchronizationInactive"},
    {Family::Qrv, "NOTIFY event QRV:SynchronizationSetStatus active", true,
     "announce=4 notify=11 event.name=<QRV:SynchronizationSetStatus> event.value=<active>"
     " args=<QRV:SynchronizationSetStatus><active> true=isNotifyEventCmd"},
    {Family::Qrv, "NOTIFY event QRV:SynchronizationSetStatus", true,
     "announce=4 notify=11 event.name=<QRV:SynchronizationSetStatus>"
     " args=<QRV:SynchronizationSetStatus>"},
    {Family::Qrv, "OK event QRV:_ParameterSetAddressMode index", true,
     "announce=1 extend=10 event.name=<QRV:_ParameterSetAddressMode> event.value=<index>"
     " args=<QRV:_ParameterSetAddressMode><index> true=isResEventCmd,isResParameterSetAddressMode"},
    {Family::Qrv, "OK event QRV:AudioPlayerGetFileNameList \"a.wav\"", true,
     "announce=1 extend=10 event.name=<QRV:AudioPlayerGetFileNameList> event.value=<a.wav>"
     " args=<QRV:AudioPlayerGetFileNameList><a.wav> true=isResEventCmd,isResAudioPlayerGetFileNameList"},
    {Family::Qrv, "NOTIFY event QRV:AudioPlayerSetPlayMode one", true,
     "announce=4 notify=11 event.name=<QRV:AudioPlayerSetPlayMode> event.value=<one>"
     " args=<QRV:AudioPlayerSetPlayMode><one> true=isNotifyEventCmd,isNotifyAudioPlayerSetPlayMode"},

    // The card player drops the leading zeros of an index address.
    {Family::Qrv, "OK get QRV:Index_007 0 0 1", true,
     "announce=1 command=4 addr.key=<QRV:Index_7 0 0> addr.address=<QRV:Index_7> addr.x=<0>"
     " addr.y=<0> addr.values=<1> args=<QRV:Index_7><0><0><1> true=isResSetGetCmd"},
    {Family::Qrv, "OK get QRV:Index_000 0 0", true,
     "announce=1 command=4 addr.key=<QRV:Index_0 0 0> addr.address=<QRV:Index_0> addr.x=<0>"
     " addr.y=<0> args=<QRV:Index_0><0><0>"},
    {Family::Qrv, "OK get QRV:Index_0070 0 0", true,
     "announce=1 command=4 addr.key=<QRV:Index_70 0 0> addr.address=<QRV:Index_70> addr.x=<0>"
     " addr.y=<0> args=<QRV:Index_70><0><0>"},
    {Family::Qrv, "OK event QRV:Index_0 x", true,
     "announce=1 extend=10 event.name=<QRV:Index_0> event.value=<x> args=<QRV:Index_0><x>"
     " true=isResEventCmd"},
    {Family::Qrv, "OK event QRV:Index_10 x", true,
     "announce=1 extend=10 event.name=<QRV:Index_10> event.value=<x> args=<QRV:Index_10><x>"
     " true=isResEventCmd"},
    {Family::Qrv, "OK event QRV:Index_007a x", true,
     "announce=1 extend=10 event.name=<QRV:Index_007a> event.value=<x> args=<QRV:Index_007a><x>"
     " true=isResEventCmd"},
    {Family::Qrv, "OK event qrv:Index_007 x", true,
     "announce=1 extend=10 event.name=<qrv:Index_007> event.value=<x> args=<qrv:Index_007><x>"
     " true=isResEventCmd"},
    {Family::Qrv, "OK event x QRV:Index_007", true,
     "announce=1 extend=10 event.name=<x> event.value=<QRV:Index_007> args=<x><QRV:Index_007>"
     " true=isResEventCmd"},
    {Family::Daz, "OK get QRV:Index_007 0 0", true,
     "announce=1 command=4 addr.key=<QRV:Index_007 0 0> addr.address=<QRV:Index_007> addr.x=<0>"
     " addr.y=<0> args=<QRV:Index_007><0><0>"},
};

// Uses EXPECT rather than ASSERT, so a failing row does not hide the rows after it, and both the
// return value and the snapshot are reported for the same row.
TEST(DAZParser, ParsesEachLineOfTheTable)
{
    for (const auto& parserCase : parserCases) {
        // Adds the line to any failure message, which would otherwise not tell which row failed.
        // PrintToString on a std::string quotes it and escapes control characters, so rows that
        // differ by a trailing "\r\n" can be told apart.
        SCOPED_TRACE(testing::PrintToString(std::string(parserCase.line)));
        const ParseResult result = parse(parserCase.family, parserCase.line);
        EXPECT_EQ(result.ok, parserCase.ok);
        EXPECT_EQ(result.snapshot, parserCase.expected);
    }
}

// Kept out of the table because the loop there builds a std::string from the line for its trace,
// which is undefined for a null pointer.
TEST(DAZParser, NullLineIsNotRead)
{
    DAZParser parser;
    EXPECT_FALSE(parser.analyse(nullptr));
    // An empty snapshot means that the rendered fields still have their initial values and that no
    // record was begun.
    EXPECT_EQ(Snapshot(parser).str(), "");
}

// Checks the getters that the snapshots do not call, both inside their lists and past the end.
// Number getters answer 0 and text getters answer null when there is nothing to return.
TEST(DAZParser, GettersStayWithinTheirLists)
{
    DAZParser meter;
    // ASSERT stops the test here on failure, as the checks below would otherwise report an
    // unfilled parser. The values are hexadecimal: "1a" is 1 * 16 + 10 = 26, and "7fffffff" is the
    // largest 32-bit signed value.
    ASSERT_TRUE(meter.analyse("NOTIFY mtr A:M level 1a ff 0 7fffffff zz -1"));
    EXPECT_EQ(meter.getMeter(0), 26);
    EXPECT_EQ(meter.getMeter(1), 255);
    EXPECT_EQ(meter.getMeter(2), 0);
    EXPECT_EQ(meter.getMeter(3), 0x7fffffff);
    EXPECT_EQ(meter.getMeter(4), 0) << "no hexadecimal digit reads 0";
    EXPECT_EQ(meter.getMeter(5), -1);
    // Six values occupy indexes 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(meter.getMeter(6), 0);
    // Converted to std::size_t, -1 becomes the largest index there is. A bounds check that added 1
    // to the index would wrap round to 0 and let it through.
    EXPECT_EQ(meter.getMeter(static_cast<std::size_t>(-1)), 0);
    // A meter line fills neither an address nor a device record, so the text getters of the other
    // records must return null.
    EXPECT_EQ(meter.getAddrParamToStringAt(0), nullptr);
    EXPECT_EQ(meter.getDevInfoParamToString(), nullptr);
    EXPECT_EQ(meter.getDevstatusParamToString(), nullptr);

    DAZParser set;
    ASSERT_TRUE(set.analyse("OK set A:B 0 0 5 \"five\""));
    // Index 0 is the first value after the address and its two coordinates, that is, the fourth
    // argument of the line. The quotes round "five" are not part of the stored text.
    EXPECT_STREQ(set.getAddrParamToStringAt(0), "5");
    EXPECT_STREQ(set.getAddrParamToStringAt(1), "five");
    EXPECT_EQ(set.getAddrParamToStringAt(2), nullptr);
    // The reverse of the check above: an address line leaves the meter list empty, so its getter
    // gives 0 although the line does carry a 5.
    EXPECT_EQ(set.getMeter(0), 0);

    DAZParser info;
    ASSERT_TRUE(info.analyse("OK devinfo productname QL5 extra"));
    // The getter returns the first parameter, so the additional word "extra" does not appear in
    // the result.
    EXPECT_STREQ(info.getDevInfoParamToString(), "QL5");

    DAZParser status;
    ASSERT_TRUE(status.analyse("NOTIFY devstatus runmode emergency"));
    EXPECT_STREQ(status.getDevstatusParamToString(), "emergency");
}

TEST(DAZParser, StrcloneMakesAnIndependentCopy)
{
    // An array instead of a pointer to a literal, because the test writes to it below to show that
    // the copy does not change with it.
    char original[] = "A:B/C";
    // Ownership passes to the caller; the char[] form of unique_ptr releases the block with
    // delete[].
    const std::unique_ptr<char[]> copy = DAZParser::strclone(original);
    ASSERT_NE(copy, nullptr);
    // Compares the addresses, not the characters: a function that handed back its argument would
    // fail here.
    EXPECT_NE(copy.get(), original);
    original[0] = 'Z';
    EXPECT_STREQ(copy.get(), "A:B/C");

    // The returned pointer is a temporary that lives until the end of the full expression, so
    // get() stays valid during the comparison. Empty and null input are kept apart: the first
    // gives an empty text, the second null.
    EXPECT_STREQ(QRVParser::strclone("").get(), "");
    EXPECT_EQ(QRVParser::strclone(nullptr), nullptr);

    DAZParser::TextList list;
    list.push_back(DAZParser::Text("x"));
    DAZParser::clearVecChar(list);
    EXPECT_TRUE(list.empty());
}

// Long input must be read in one linear pass or refused, never recursed over.
TEST(DAZParser, LongLinesAreBoundedAndNeverCrash)
{
    // Used as a size that must be refused whatever the line is made of, so it has to stay above
    // DAZParser::kMaxLineLength.
    const std::size_t mebibyte = 1024 * 1024;
    // A valid beginning of 22 characters, so that the outcome depends on the filler and the length
    // and not on an unknown keyword.
    const std::string prefix = "OK devinfo devicename ";
    // The characters take different paths through argument splitting, and the flag is the result
    // expected at exactly the length limit. Two quotes make one empty argument, so a run of them
    // piles up arguments, while letters share a single one and blanks add none. That is why the
    // quote is the one filler expected to be refused there.
    const std::pair<char, bool> fillers[] = {
        {'a', true}, {' ', true}, {'"', false}, {'\\', true}, {'\r', true}};
    for (const auto& [filler, readAtLimit] : fillers) {
        SCOPED_TRACE(testing::PrintToString(filler));
        DAZParser huge;
        // The joined string is a temporary that exists until analyse() returns, so its c_str()
        // must not be kept for later use.
        EXPECT_FALSE(huge.analyse((prefix + std::string(mebibyte, filler)).c_str()));
        EXPECT_EQ(Snapshot(huge).str(), "");

        DAZParser atLimit;
        // Subtracting the prefix makes the whole line exactly kMaxLineLength characters long, not
        // just the filler.
        const std::string line = prefix + std::string(DAZParser::kMaxLineLength - prefix.size(), filler);
        EXPECT_EQ(atLimit.analyse(line.c_str()), readAtLimit);
        // Checked whether or not the line was read, so the bound on stored arguments covers a
        // refused line too.
        EXPECT_LE(atLimit.args.size(), DAZParser::kMaxArgCount);
    }

    std::string manyArgs = prefix;
    // Adding 2 before comparing keeps the text within one mebibyte. Starting from 22 characters,
    // the loop appends (1048576 - 22) / 2 = 524277 short arguments, so this line is as long as the
    // huge ones above but splits into far more pieces.
    while (manyArgs.size() + 2 <= mebibyte)
        manyArgs += "a ";
    DAZParser parser;
    EXPECT_FALSE(parser.analyse(manyArgs.c_str()));
    // A refused line must not leave behind arguments collected before the refusal.
    EXPECT_TRUE(parser.args.empty());
}

// Pins both limits as inclusive: a line with exactly the greatest length or argument count is read
// in full, and one character or one argument more gets the whole line refused.
TEST(DAZParser, LinesUpToTheLimitsAreRead)
{
    const std::string prefix = "OK devinfo devicename ";
    const std::string longest = prefix + std::string(DAZParser::kMaxLineLength - prefix.size(), 'n');
    DAZParser parser;
    ASSERT_TRUE(parser.analyse(longest.c_str()));
    // Has to be an ASSERT, because the next line builds a std::string from this pointer, which
    // must not be null.
    ASSERT_NE(parser.getDevInfoParamToString(), nullptr);
    // The stored text has the same length as the filler, which shows that a line at the limit is
    // not shortened.
    EXPECT_EQ(std::string(parser.getDevInfoParamToString()).size(), longest.size() - prefix.size());

    DAZParser tooLong;
    EXPECT_FALSE(tooLong.analyse((longest + "n").c_str()));

    std::string meterLine = "NOTIFY mtr A:M level";
    // Starts at 2 because "A:M" and "level" already count as arguments; "NOTIFY" and "mtr" do not.
    // The line grows by three characters per value and must stay within kMaxLineLength, or the
    // length limit would decide the result instead of the count.
    for (std::size_t i = 2; i < DAZParser::kMaxArgCount; ++i)
        meterLine += " 7f";
    DAZParser meter;
    ASSERT_TRUE(meter.analyse(meterLine.c_str()));
    EXPECT_EQ(meter.args.size(), DAZParser::kMaxArgCount);
    EXPECT_EQ(meter.meter.values.size(), DAZParser::kMaxArgCount - 2);
    // The list holds kMaxArgCount - 2 values, so its last index is kMaxArgCount - 3. Hexadecimal
    // 7f is 7 * 16 + 15 = 127.
    EXPECT_EQ(meter.getMeter(DAZParser::kMaxArgCount - 3), 127);

    DAZParser oneTooMany;
    // One argument above the limit refuses the line instead of dropping the surplus, and the empty
    // snapshot below confirms that none of the earlier values were kept.
    EXPECT_FALSE(oneTooMany.analyse((meterLine + " 7f").c_str()));
    EXPECT_EQ(Snapshot(oneTooMany).str(), "");
}

} // namespace
