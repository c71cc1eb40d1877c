/*
 * Generates the value lists of delay-time entries from a small table of ranges. Both list builders
 * look the name up with find, take the length from countOf and walk the same index i, so position
 * i of the shown texts belongs to position i of the device values. An unknown name ends in an
 * empty list.
 */
#include "DeviceSpec/CalculatedTable.h"

#include <charconv>
#include <map>

namespace Device {

std::optional<CalculatedTable::Range> CalculatedTable::find(const std::string& name)
{
    static const std::map<std::string, Range> ranges{
        {"DelayTime1000", {0, 1000000, 10, 0.01}},
        {"DelayTime500", {0, 500000, 10, 0.01}},
        {"DelayTime250", {0, 250000, 10, 0.01}},
        {"DelayTime140", {0, 140000, 10, 0.01}},
        {"DelayTime100", {0, 100000, 10, 0.01}},
        {"DelayTime50", {0, 50000, 10, 0.01}},
        {"VANTOR.DelayTime1000", {0, 1000000, 83, 0.083}},
    };
    const auto found = ranges.find(name);
    if (found == ranges.end())
        return std::nullopt;
    return found->second;
}

std::size_t CalculatedTable::countOf(const Range& range)
{
    // Both ends count, hence the plus one: 0 to 50000 by 10 gives 5001 values. Integer division
    // drops a rest: 1000000 / 83 is 12048, so that list has 12049 values and stops at 999984,
    // short of its end.
    return static_cast<std::size_t>((range.end - range.start) / range.step) + 1;
}

IntegerList CalculatedTable::contactValues(const std::string& name)
{
    IntegerList values;
    const std::optional<Range> range = find(name);
    if (!range)
        return values;
    const std::size_t count = countOf(*range);
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(range->start + static_cast<std::int32_t>(i) * range->step);
    return values;
}

TextList CalculatedTable::physicalValues(const std::string& name)
{
    TextList texts;
    const std::optional<Range> range = find(name);
    if (!range)
        return texts;
    const std::size_t count = countOf(*range);
    texts.reserve(count);
    char buffer[32];
    for (std::size_t i = 0; i < count; ++i) {
        // Multiplying the index, rather than adding the step again and again, keeps rounding
        // errors from building up.
        const double value = static_cast<double>(i) * range->displayStep;
        // to_chars writes no terminating zero, so the text is bounded by the returned pointer.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        texts.emplace_back(buffer, written.ptr);
        texts.back() += 'm';
    }
    return texts;
}

} // namespace Device
