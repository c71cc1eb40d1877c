// One received DAZ line through the parser of every family (the plain
// parser, the card players' and the media players'), with every field read
// back, and the number reader checked against the C library it follows.

#include "FuzzInput.h"

#include "Controller/Communications/DAZ/DAZParser.h"
#include "Controller/Communications/QRV/QRVParser.h"
#include "Controller/Communications/ZGN/ZGNParser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using TRLN_Communications::DAZParser;
using TRLN_Communications::QRVParser;
using TRLN_Communications::ZGNParser;

// Volatile, so the lengths and answers added to it must be computed even though nothing uses the
// total.
volatile std::size_t sink = 0;

// A null text is a field the line did not fill and is skipped. For the others strlen walks to the
// terminator, so a text without one runs out of its buffer where a sanitizer can see it.
void read(const DAZParser::Text& text)
{
    if (text)
        sink = sink + std::strlen(text.get());
}

template <class Texts>
void readAll(const Texts& texts)
{
    for (const auto& text : texts)
        read(text);
}

// Reads every text the parser hands out: each must still lie in its buffer.
void readFields(const DAZParser& p)
{
    readAll(p.args);
    readAll(p.dazMode.params);
    readAll(p.devStatus.params);
    readAll(p.devInfo.params);
    for (const auto* text : {&p.addr.key, &p.addr.address, &p.addr.x, &p.addr.y, &p.ssCurrent.name,
                             &p.ssCurrentEx.bank, &p.ssCurrentEx.extra, &p.ssCurrentTEx.numberText,
                             &p.ssCurrentTEx.bank, &p.ssCurrentTEx.extra, &p.ssInfo.text1, &p.ssInfo.text2,
                             &p.ssInfo.text3, &p.ssInfoTEx.numberText, &p.ssInfoTEx.text1, &p.ssInfoTEx.text2,
                             &p.ssInfoTEx.text3, &p.ssRecallEx.bank, &p.event.name, &p.event.value,
                             &p.meter.address})
        read(*text);
    readAll(p.addr.values);
    readAll(p.meter.values);
    // The index deliberately runs one past the end: with two values it asks for 0, 1 and 2, so the
    // getter must also cope with an index that has no value.
    for (std::size_t i = 0; i <= p.meter.values.size(); ++i)
        sink = sink + static_cast<std::size_t>(p.getMeter(i));
    // One past the end again; here the getter may answer null, which is not measured.
    for (std::size_t i = 0; i <= p.addr.values.size(); ++i)
        if (const char* value = p.getAddrParamToStringAt(i))
            sink = sink + std::strlen(value);
}

void askEverything(const DAZParser& p)
{
    // The questions are put whatever kind of line was accepted, so each must cope with fields that
    // belong to other kinds and were left empty.
    const bool answers[] = {
        p.isNotifyEmergency(), p.isNotifyNormal(), p.isNotifyEventCmd(), p.isNotifyMeter(), p.isNotifySetCmd(),
        p.isNotifySetNCmd(), p.isNotifySsCurrent(), p.isNotifySsCurrentEx(), p.isNotifySsCurrentTEx(),
        p.isResDevinfoProductnameCmd(), p.isResDevstatusRunmodeCmd(), p.isResEventCmd(), p.isResGetNCmd(),
        p.isResGetTCmd(), p.isResSetGetCmd(), p.isResSetNCmd(), p.isResScpmodeEncodingCmd(),
        p.isResScpmodeValueTypeCmd(), p.isResScpmodeResolutionCmd(), p.isResScpmodeKeepaliveCmd(),
        p.isResSsCurrentCmd(), p.isResSsCurrentExCmd(), p.isResSsCurrentTExCmd(), p.isResSsRecallCmd(),
        p.isResSsRecallExCmd(), p.isErrorSsCurrentExUnknownCommand(), p.isErrorSsCurrentExWrongFormat(),
        p.isErrorSsCurrentExInvalidArgument()};
    for (bool answer : answers)
        sink = sink + answer;
    if (const char* text = p.getDevInfoParamToString())
        sink = sink + std::strlen(text);
    if (const char* text = p.getDevstatusParamToString())
        sink = sink + std::strlen(text);
}

// A refused line leaves the parser as it was made.
void requireUntouched(const DAZParser& p)
{
    // The current scene number starts at -1, not 0. The check suits a parser that has been given a
    // single line, as each one here is.
    fuzzRequire(p.announceCode == 0 && p.commandType == 0 && p.extendCommandType == 0 && p.notifyCommandType == 0
                    && p.errorCode == 0 && p.args.empty() && !p.addr.key && !p.meter.address
                    && p.ssCurrent.number == -1,
                "a refused line leaves every field at its initial value");
}

// Hands back the parser under its own type, so the caller can go on to ask what only that family
// answers; the reading helpers see it as the base class.
template <class Parser>
Parser& analysed(Parser& parser, const char* line)
{
    if (parser.analyse(line)) {
        readFields(parser);
        askEverything(parser);
    } else {
        requireUntouched(parser);
    }
    return parser;
}

// The number reader follows strtoll: the same number where it fits 32 bits,
// none where it does not.
void checkLeadingNumber(const char* text, int base)
{
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE would make a good
    // number look too large.
    errno = 0;
    const long long expected = std::strtoll(text, nullptr, base);
    // 2147483647 fits, while 2147483648 must give no number. Text without digits is not a failure:
    // strtoll returns 0 for it, so "abc" must read as 0 in base 10 and as 2748 in base 16.
    const bool fits = errno != ERANGE && expected >= std::numeric_limits<std::int32_t>::min()
                      && expected <= std::numeric_limits<std::int32_t>::max();
    const std::optional<std::int32_t> read = DAZParser::leadingNumber(text, base);
    fuzzRequire(fits ? read && *read == expected : !read, "leadingNumber reads what strtoll reads");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input has no terminator of its own; the copy supplies one. A NUL inside the input ends
    // the line early for the parsers and strtoll alike.
    const std::string line = FuzzInput(data, size).copy();
    DAZParser plain;
    QRVParser cardPlayer;
    ZGNParser mediaPlayer;
    analysed(plain, line.c_str());
    analysed(cardPlayer, line.c_str());
    const ZGNParser& media = analysed(mediaPlayer, line.c_str());
    // These family questions are asked after a refused line too, when the fields still hold their
    // initial values.
    sink = sink + media.isNotifyMedia() + media.isResAudioPlayerGetStatus() + cardPlayer.isNotifyMedia()
           + cardPlayer.isSynchronizationInactive() + cardPlayer.isResParameterSetAddressMode();
    checkLeadingNumber(line.c_str(), 10);
    checkLeadingNumber(line.c_str(), 16);
    return 0;
}
