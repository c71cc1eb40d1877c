#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace TRLN_Communications {

// The "fm" object of the tuner play information.
class KxcTunerFmInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcTunerFmInfo& other) const
    {
        return std::tie(preset, freq, tuned, audioMode)
               == std::tie(other.preset, other.freq, other.tuned, other.audioMode);
    }

    // The frequency in MHz with two decimals: 87500 gives "87.50 MHz".
    std::string frequencyText() const;
    // A frequency in kHz as MHz with two decimals, computed in single
    // precision as the receivers' own displays do.
    static std::string megahertzText(std::int32_t kilohertz);

    std::int32_t preset = 0;
    std::int32_t freq = 0; // kHz
    bool tuned = false;
    std::string audioMode;
};

} // namespace TRLN_Communications
