#pragma once

#include "Controller/Communications/DAZ/DAZParser.h"

#include <cstddef>

namespace TRLN_Communications {

// DAZ parser of the QRV card players: the player's event replies and
// notifications. While splitting, a first argument "QRV:Index_<digits>" loses
// the leading zeros of its index ("QRV:Index_007" reads "QRV:Index_7"), so the
// parameter address and key carry the plain index.
class QRVParser : public DAZParser
{
public:
    bool isNotifyAudioPlayerSetCurrentSong() const;
    bool isNotifyAudioPlayerSetPlayMode() const;
    bool isNotifyAudioPlayerTransport() const;
    bool isNotifyMedia() const;
    bool isResAudioPlayerGetCurrentSong() const;
    bool isResAudioPlayerGetDirNameList() const;
    bool isResAudioPlayerGetFileNameList() const;
    bool isResAudioPlayerGetPlayMode() const;
    bool isResAudioPlayerGetStatus() const;
    bool isResAudioPlayerSetCurrentDir() const;
    bool isResAudioPlayerSetCurrentSong() const;
    bool isResAudioPlayerSetPlayMode() const;
    bool isResAudioPlayerTransport() const;
    bool isResParameterSetAddressMode() const;
    // A synchronisation-status notification whose value is "inactive".
    bool isSynchronizationInactive() const;

protected:
    void addArgArray(char* token, std::size_t length) override;

private:
    // The length of the token once the zeros are gone.
    static std::size_t stripIndexZeros(char* token, std::size_t length);
};

} // namespace TRLN_Communications
