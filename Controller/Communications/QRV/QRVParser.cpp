/*
 * Recognises the event replies and notifications of the QRV card player by their event names, and
 * normalises indexed parameter addresses while a line is being split. The name tests read the
 * finished parse, whereas addArgArray works on each token before the base parser stores it.
 */
#include "Controller/Communications/QRV/QRVParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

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
    return isResEventNamed("QRV:_ParameterSetAddressMode");
}

bool QRVParser::isSynchronizationInactive() const
{
    // The name is tested first, so the value is compared only for this event; a status other than
    // exactly "inactive" gives false.
    return isNotifyEventNamed("QRV:SynchronizationSetStatus")
        && std::strcmp(event.value.get(), "inactive") == 0;
}

void QRVParser::addArgArray(char* token, std::size_t length)
{
    // An empty args means this token is the first argument; later ones keep their zeros.
    if (args.empty())
        length = stripIndexZeros(token, length);
    // The shortened length must go along, because the removal writes no new terminator into the
    // token.
    DAZParser::addArgArray(token, length);
}

// "QRV:Index_" followed by a zero and at least one more digit, and nothing
// else, keeps its last digit and every digit after the leading zeros.
std::size_t QRVParser::stripIndexZeros(char* token, std::size_t length)
{
    static constexpr std::string_view prefix = "QRV:Index_";
    const std::string_view text(token, length);
    // The prefix has 10 characters, so the shortest candidate has 12: "QRV:Index_0" with 11 stays
    // as it is.
    if (length < prefix.size() + 2 || text.substr(0, prefix.size()) != prefix)
        return length;
    const std::string_view digits = text.substr(prefix.size());
    if (digits.front() != '0'
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return length;
    // With zeros only, the search finds nothing and the minimum keeps one digit: "000" drops 2 and
    // leaves "0".
    const std::size_t zeros = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    // Source and target overlap, hence memmove. For "007" one digit moves down two places and the
    // length falls from 13 to 11.
    std::memmove(token + prefix.size(), token + prefix.size() + zeros, digits.size() - zeros);
    return length - zeros;
}

} // namespace TRLN_Communications
