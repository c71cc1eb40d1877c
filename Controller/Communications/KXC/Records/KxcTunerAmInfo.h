#pragma once

#include "Controller/Communications/KXC/Records/KxcTunerBandInfo.h"

#include <string>

namespace TRLN_Communications {

// The "am" object of the tuner play information.
class KxcTunerAmInfo : public KxcTunerBandInfo
{
public:
    // "<freq> kHz".
    std::string frequencyText() const;
};

} // namespace TRLN_Communications
