#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace TRLN_Communications {

// The reply to "cd/getPlayInfo".
class KxcCdPlayInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcCdPlayInfo& other) const;
    bool operator!=(const KxcCdPlayInfo& other) const { return !(*this == other); }

    // "track - artist - album"; an empty part leaves its separators; empty
    // when all three are empty.
    std::string titleText() const;

    std::string deviceStatus;
    std::string playback;
    std::string repeat;
    std::string shuffle;
    std::int32_t playTime = 0;
    std::int32_t totalTime = 0;
    std::int32_t discTime = 0;
    std::int32_t trackNumber = 0;
    std::int32_t totalTracks = 0;
    std::string artist;
    std::string album;
    std::string track;
    bool updated = false;

private:
    auto fields() const
    {
        return std::tie(deviceStatus, playback, repeat, shuffle, playTime, totalTime, discTime, trackNumber,
                        totalTracks, artist, album, track);
    }
};

} // namespace TRLN_Communications
