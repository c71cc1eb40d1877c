#pragma once

#include "DeviceSpec/SpecTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Device {

// The value-table entries whose lists are generated rather than listed in
// the file (format type "calcuration"): delay times, where device value
// start + i * step is shown as i times the display step with two decimals and
// the letter "m" ("0.00m", "0.01m", ...).
class CalculatedTable
{
public:
    // The two lists of the named entry; both empty for a name that is not
    // one of the calculated entries.
    static IntegerList contactValues(const std::string& name);
    static TextList physicalValues(const std::string& name);

private:
    struct Range
    {
        std::int32_t start;
        std::int32_t end;
        std::int32_t step;
        double displayStep;
    };

    static std::optional<Range> find(const std::string& name);
    static std::size_t countOf(const Range& range);
};

} // namespace Device
