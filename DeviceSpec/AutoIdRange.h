#pragma once

#include "DeviceSpec/SpecTypes.h"

#include <cstdint>
#include <string>

namespace Device {

// The automatic identifier range of a model: the "range-min" and
// "range-max" texts of its "auto" identification, in hexadecimal.
class AutoIdRange
{
public:
    AutoIdRange(const std::string& minText, const std::string& maxText);

    // One or more hexadecimal digits (either case), nothing else, read into
    // 32 bits and taken as signed (so 80000000 and above are negative); -1
    // for any other text or a value past 32 bits.
    static std::int32_t readBound(const std::string& text);

    // Both bounds are numbers of 0 or more.
    bool isValid() const;
    // Valid, and min <= id <= max.
    bool contains(std::int32_t id) const;
    // Appends every identifier from min to max, ascending, in upper-case
    // hexadecimal without prefix or leading zeros, at most maxListed of them
    // (the first ones: a range from a file may span 2^31 identifiers);
    // nothing when not valid.
    void appendTexts(TextList& texts) const;

    static constexpr std::int64_t maxListed = 65536;

private:
    std::int32_t m_min;
    std::int32_t m_max;
};

} // namespace Device
