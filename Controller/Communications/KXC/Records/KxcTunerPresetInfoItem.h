#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace TRLN_Communications {

// One tuner preset: its band and its frequency (kHz) or DAB service number.
class KxcTunerPresetInfoItem : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcTunerPresetInfoItem& other) const
    {
        return std::tie(place, band, number) == std::tie(other.place, other.band, other.number);
    }

    // "AM 999 kHz", "FM 87.50 MHz", "DAB 12", or "unknown".
    std::string displayText() const;
    // An empty slot: the receiver's band "unknown", or no band or number
    // given (its text is then "unknown").
    bool isEmpty() const { return band.empty() || band == "unknown" || number == 0; }

    std::int32_t place = 0; // among the presets, from 0
    std::string band;
    std::int32_t number = 0;
};

} // namespace TRLN_Communications
