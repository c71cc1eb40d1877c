/*
 * Composes error reports and writes them to standard output and, if enabled, to the system log.
 * Application name, version and the log switch live in one shared settings object whose mutex is
 * taken by the setters, compose and write. A description passes through validUtf8, which copies
 * valid sequences as sequenceLength measures them and replaces other bytes, before it is put into
 * the layout.
 */
#include "DeviceSpec/ErrorReport.h"

#include <boost/format.hpp>

#include <cerrno>
#include <iostream>
#include <mutex>
#include <syslog.h>
#include <unistd.h>

namespace Device {

namespace {

const char* const kReportLayout = "Application : %1%\nVersion : %2%\nProcess ID : %3%\nDescription : \n%4%";
const char* const kReplacementCharacter = "\xEF\xBF\xBD";

struct ReportSettings
{
    // Guards the fields below; hold it for reads as well as writes.
    std::mutex mutex;
    std::string name = program_invocation_short_name;
    std::string version;
    bool systemLog = true;
};

ReportSettings& settings()
{
    // Built on first use, which C++ makes thread-safe, so a report can be made even while other
    // static objects are still being set up.
    static ReportSettings instance;
    return instance;
}

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the top bits 10, that is 0x80 to 0xBF.
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence that starts at `at`, or 0 when the bytes
// there do not form one (overlong forms, surrogates and values above U+10FFFF
// included).
std::size_t sequenceLength(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could start only overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a narrower range: from 0xA0 after 0xE0 to shut out overlong
        // forms, up to 0x9F after 0xED to shut out surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // From 0x90 after 0xF0 shuts out overlong forms; up to 0x8F after 0xF4 ends the range at
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // Must come before the reads below, which would otherwise run past a sequence cut off at the
    // end of the text.
    if (at + length > text.size())
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i])))
            return 0;
    return length;
}

} // namespace

void ErrorReport::setApplication(const std::string& name, const std::string& version)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().name = name;
    settings().version = version;
}

void ErrorReport::setSystemLogEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().systemLog = enabled;
}

std::string ErrorReport::compose(const std::string& description)
{
    std::lock_guard<std::mutex> lock(settings().mutex);
    return (boost::format(kReportLayout) % settings().name % settings().version % ::getpid() %
            validUtf8(description))
        .str();
}

void ErrorReport::write(const std::string& description)
{
    const std::string text = validUtf8(description);
    // compose locks the same non-recursive mutex, so it has to finish before the lock below is
    // taken; the other order would deadlock.
    const std::string report = compose(text);
    // Held during the output too, so that reports from two threads do not mix.
    std::lock_guard<std::mutex> lock(settings().mutex);
    if (settings().systemLog)
        ::syslog(LOG_USER | LOG_ERR, "%s", report.c_str());
    std::cout << report << std::endl;
}

std::string ErrorReport::validUtf8(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length == 0) {
            result += kReplacementCharacter;
            // Advancing by a single byte keeps a good character that follows a bad lead: the bytes
            // E2 41 become U+FFFD and "A".
            ++at;
        } else {
            result.append(text, at, length);
            at += length;
        }
    }
    return result;
}

void reportError(const std::string& text)
{
    ErrorReport::write(text);
}

} // namespace Device
