#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// One value range of a zone's control ("range_step"). A limit that is not a
// whole number (a fractional step such as 0.5) reads as 0.
class KxcFeaturesZoneRangeStep : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    std::string id;
    std::int32_t max = 0;
    std::int32_t min = 0;
    std::int32_t step = 0;
};

} // namespace TRLN_Communications
