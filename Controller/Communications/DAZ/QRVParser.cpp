/*
 * Recognises player, media and synchronization events of a parsed line by comparing the event name
 * with fixed QRV names. Some names, such as the one for setting the play mode, occur both in
 * notifications and in replies, so they have one predicate for each kind. While the arguments are
 * being split, a zero-padded index in the first one is shortened before the base class stores it.
 */
#include "Controller/Communications/DAZ/QRVParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace TRLN_Communications {

bool QRVParser::isNotifyAudioPlayerSetCurrentSong() const
{
    return isNotifyEventNamed("QRV:AudioPlayerSetCurrentSong");
}

bool QRVParser::isNotifyAudioPlayerSetPlayMode() const
{
    return isNotifyEventNamed("QRV:AudioPlayerSetPlayMode");
}

bool QRVParser::isNotifyAudioPlayerTransport() const
{
    return isNotifyEventNamed("QRV:AudioPlayerTransport");
}

bool QRVParser::isNotifyMedia() const
{
    return isNotifyEventNamed("QRV:Media");
}

bool QRVParser::isResAudioPlayerGetCurrentSong() const
{
    return isResEventNamed("QRV:AudioPlayerGetCurrentSong");
}

bool QRVParser::isResAudioPlayerGetDirNameList() const
{
    return isResEventNamed("QRV:AudioPlayerGetDirNameList");
}

bool QRVParser::isResAudioPlayerGetFileNameList() const
{
    return isResEventNamed("QRV:AudioPlayerGetFileNameList");
}

bool QRVParser::isResAudioPlayerGetPlayMode() const
{
    return isResEventNamed("QRV:AudioPlayerGetPlayMode");
}

bool QRVParser::isResAudioPlayerGetStatus() const
{
    return isResEventNamed("QRV:AudioPlayerGetStatus");
}

bool QRVParser::isResAudioPlayerSetCurrentDir() const
{
    return isResEventNamed("QRV:AudioPlayerSetCurrentDir");
}

bool QRVParser::isResAudioPlayerSetCurrentSong() const
{
    return isResEventNamed("QRV:AudioPlayerSetCurrentSong");
}

bool QRVParser::isResAudioPlayerSetPlayMode() const
{
    return isResEventNamed("QRV:AudioPlayerSetPlayMode");
}

bool QRVParser::isResAudioPlayerTransport() const
{
    return isResEventNamed("QRV:AudioPlayerTransport");
}

bool QRVParser::isResParameterSetAddressMode() const
{
    // This event name has an underscore right after the colon, unlike the others here.
    return isResEventNamed("QRV:_ParameterSetAddressMode");
}

bool QRVParser::isSynchronizationInactive() const
{
    return isNotifyEventNamed("QRV:SynchronizationSetStatus")
        && std::strcmp(event.value.get(), "inactive") == 0;
}

void QRVParser::addArgArray(std::string& token)
{
    // args is empty only until the first argument is added, so later arguments keep their zeros.
    if (args.empty())
        stripIndexZeros(token);
    DAZParser::addArgArray(token);
}

// "QRV:Index_" followed by a zero and at least one more digit, and nothing
// else, keeps its last digit and every digit after the leading zeros.
void QRVParser::stripIndexZeros(std::string& token)
{
    static const std::string prefix = "QRV:Index_";
    // The prefix has 10 characters, so a token needs at least 12: a single digit after the prefix
    // has no leading zero to drop.
    if (token.size() < prefix.size() + 2 || token.compare(0, prefix.size(), prefix) != 0)
        return;
    const auto digitsBegin = token.begin() + static_cast<std::ptrdiff_t>(prefix.size());
    if (*digitsBegin != '0'
        || !std::all_of(digitsBegin, token.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return;
    // The search stops before the last digit, so an index of zeros keeps one: "QRV:Index_000"
    // becomes "QRV:Index_0", and "QRV:Index_010" becomes "QRV:Index_10".
    const auto firstKept = std::find_if(digitsBegin, token.end() - 1, [](char c) { return c != '0'; });
    token.erase(digitsBegin, firstKept);
}

} // namespace TRLN_Communications
