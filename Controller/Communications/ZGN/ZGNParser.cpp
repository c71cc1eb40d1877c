/*
 * Classifies a parsed line by its event name, through one base helper for notifications and
 * another for replies. The set-song and transport events exist in both forms, so each has two
 * tests. Names must match the engine's spelling, and ZGNPlayer::receive uses these tests to choose
 * its handler.
 */
#include "Controller/Communications/ZGN/ZGNParser.h"

namespace TRLN_Communications {

bool ZGNParser::isNotifyAudioPlayerSetCurrentSong() const
{
    return isNotifyEventNamed("PROC:AudioPlayerSetCurrentSong");
}

bool ZGNParser::isNotifyAudioPlayerTransport() const
{
    return isNotifyEventNamed("PROC:AudioPlayerTransport");
}

bool ZGNParser::isNotifyMedia() const
{
    return isNotifyEventNamed("PROC:Media");
}

bool ZGNParser::isNotifySynchronizationSetStatus() const
{
    return isNotifyEventNamed("PROC:SynchronizationSetStatus");
}

bool ZGNParser::isResAudioPlayerGetCurrentSong() const
{
    return isResEventNamed("PROC:AudioPlayerGetCurrentSong");
}

bool ZGNParser::isResAudioPlayerGetStatus() const
{
    return isResEventNamed("PROC:AudioPlayerGetStatus");
}

bool ZGNParser::isResAudioPlayerSetCurrentSong() const
{
    return isResEventNamed("PROC:AudioPlayerSetCurrentSong");
}

bool ZGNParser::isResAudioPlayerTransport() const
{
    return isResEventNamed("PROC:AudioPlayerTransport");
}

} // namespace TRLN_Communications
