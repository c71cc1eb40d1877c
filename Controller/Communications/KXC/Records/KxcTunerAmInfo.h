#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace TRLN_Communications {

// The "am" object of the tuner play information.
class KxcTunerAmInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcTunerAmInfo& other) const
    {
        return std::tie(preset, freq, tuned) == std::tie(other.preset, other.freq, other.tuned);
    }

    // "<freq> kHz".
    std::string frequencyText() const;

    std::int32_t preset = 0;
    std::int32_t freq = 0; // kHz
    bool tuned = false;
};

} // namespace TRLN_Communications
