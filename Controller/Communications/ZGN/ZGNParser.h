#pragma once

#include "Controller/Communications/DAZ/DAZParser.h"

namespace TRLN_Communications {

// DAZ parser of the ZGN media players: the event replies and notifications
// of the player, whose addresses begin with "PROC:".
class ZGNParser : public DAZParser
{
public:
    bool isNotifyAudioPlayerSetCurrentSong() const;
    bool isNotifyAudioPlayerTransport() const;
    bool isNotifyMedia() const;
    bool isNotifySynchronizationSetStatus() const;
    bool isResAudioPlayerGetCurrentSong() const;
    bool isResAudioPlayerGetStatus() const;
    bool isResAudioPlayerSetCurrentSong() const;
    bool isResAudioPlayerTransport() const;
};

} // namespace TRLN_Communications
