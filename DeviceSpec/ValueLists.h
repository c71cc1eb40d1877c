#pragma once

#include "DeviceSpec/SpecTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Device {

// Conversions over the two parallel lists of a value-table entry: the raw
// device values ("viewpos_contact") and the display texts
// ("viewpos_physical"), where position i of one belongs to position i of the
// other. Every conversion answers nothing (or -1, or empty text) instead of
// failing, also for a position outside a list.
class ValueLists
{
public:
    // The element at a position; nothing past the end.
    static std::optional<std::int32_t> contactAt(const IntegerList& contacts, std::size_t index);
    static std::optional<std::string> physicalAt(const TextList& texts, std::size_t index);

    // The position of the first equal element, or -1.
    static int indexOfContact(const IntegerList& contacts, std::int32_t value);
    static int indexOfPhysical(const TextList& texts, const std::string& text);

    // Raw value -> display text at the position of the first equal raw value.
    static std::optional<std::string> physicalForContact(const IntegerList& contacts, const TextList& texts,
                                                         std::int32_t value);
    // Display text (compared exactly) -> raw value at its position.
    static std::optional<std::int32_t> contactForPhysical(const IntegerList& contacts, const TextList& texts,
                                                          const std::string& text);

    // The display text at the fraction `ratio` of the list: position
    // (n - 1) * ratio in single precision, truncated toward zero and kept
    // inside the list. Empty text for an empty list.
    static std::string physicalAtRatio(const TextList& texts, float ratio);

    // The text cut at the first occurrence of `unit`; unchanged for an empty
    // unit ("-10.0dB" -> "-10.0", "-10.0 dB" -> "-10.0 ").
    static std::string cutAtUnit(const std::string& text, const std::string& unit);
};

} // namespace Device
