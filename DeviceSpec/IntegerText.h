#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Device {

// Reading the decimal integers of the device specification files and of
// parameter keys. Every reader refuses a value that does not fit a signed
// 32-bit integer.
class IntegerText
{
public:
    // An optional "+" or "-" followed by one or more decimal digits, nothing
    // else.
    static std::optional<std::int32_t> parseSigned(std::string_view text);

    // An optional "-" followed by one or more decimal digits, nothing else
    // (the device values of a value table).
    static std::optional<std::int32_t> parseMinusSigned(std::string_view text);

    // An integer member of a specification file: parseSigned after leading
    // and trailing white space is removed.
    static std::optional<std::int32_t> parseMember(std::string_view text);

    // The value when it fits a signed 32-bit integer, otherwise -1 (no value).
    static std::int32_t fitOrNone(std::int64_t value);
};

} // namespace Device
