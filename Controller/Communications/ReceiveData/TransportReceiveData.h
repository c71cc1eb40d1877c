#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <array>
#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The transport panel a media player offers (kind 13): which buttons exist,
// and seven further flags of the receivers. The model name is empty.
class TransportReceiveData : public ReceiveData
{
public:
    using ExtraFlags = std::array<bool, 7>;

    TransportReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                         std::uint32_t deviceId, std::int32_t transportTemplate, bool hasPlay,
                         bool hasPause, bool hasStop, bool hasPrevious, bool hasNext,
                         bool hasRepeat, bool hasShuffle, bool extraFlag0, bool extraFlag1,
                         bool extraFlag2, bool extraFlag3, bool extraFlag4, bool extraFlag5,
                         bool extraFlag6);
    ~TransportReceiveData() override;

    const std::int32_t transportTemplate; // which transport panel to show
    const bool hasPlay;
    const bool hasPause;
    const bool hasStop;
    const bool hasPrevious;
    const bool hasNext;
    const bool hasRepeat;
    const bool hasShuffle;
    const ExtraFlags extraFlags;
};

} // namespace TRLN_Communications
