#pragma once

#include "Controller/Communications/KXC/Records/KxcTunerBandInfo.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The "fm" object of the tuner play information.
class KxcTunerFmInfo : public KxcTunerBandInfo
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcTunerFmInfo& other) const
    {
        return KxcTunerBandInfo::operator==(other) && audioMode == other.audioMode;
    }

    // The frequency in MHz with two decimals: 87500 gives "87.50 MHz".
    std::string frequencyText() const;
    // A frequency in kHz as MHz with two decimals, computed in single
    // precision as the receivers' own displays do.
    static std::string megahertzText(std::int32_t kilohertz);

    std::string audioMode;
};

} // namespace TRLN_Communications
