#pragma once

#include "Model/BaseJSON.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>

namespace TRLN_Communications {

// The reply to "netusb/getPlayInfo": what the network or USB player plays.
class KxcNetusbPlayInfo : public BaseJSON
{
public:
    // Play, pause, stop, previous, next, repeat and shuffle are offered:
    // bits 0, 2, 1, 3, 4, 7 and 8 of "attribute", in this order.
    using AttributeFlags = std::array<bool, 7>;

    void readMember(const Entry& member) override;

    bool operator==(const KxcNetusbPlayInfo& other) const;
    bool operator!=(const KxcNetusbPlayInfo& other) const { return !(*this == other); }

    std::string input;
    std::string playback;
    std::string repeat;
    std::string shuffle;
    std::int32_t playTime = 0;
    std::int32_t totalTime = 0;
    std::string artist;
    std::string album;
    std::string track;
    std::string albumartUrl;
    std::string albumartId; // a string or a number, kept as written
    std::string usbDevicetype;
    AttributeFlags attributeFlags{};
    bool updated = false;

private:
    auto fields() const
    {
        return std::tie(input, playback, repeat, shuffle, playTime, totalTime, artist, album, track, albumartUrl,
                        albumartId, usbDevicetype, attributeFlags);
    }
};

} // namespace TRLN_Communications
