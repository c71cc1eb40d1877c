#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <tuple>

namespace TRLN_Communications {

// What the AM and FM objects of the tuner play information share: the
// preset number, the frequency in kHz and whether a station is tuned.
class KxcTunerBandInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcTunerBandInfo& other) const
    {
        return std::tie(preset, freq, tuned) == std::tie(other.preset, other.freq, other.tuned);
    }

    std::int32_t preset = 0;
    std::int32_t freq = 0; // kHz
    bool tuned = false;
};

} // namespace TRLN_Communications
