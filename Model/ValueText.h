#pragma once

#include <cstdint>
#include <string>

// Strict conversions between the texts of stored files and numbers.
class ValueText
{
public:
    // A whole decimal text with at most one leading "+" or "-" and at least
    // one digit, within the signed 32-bit range. Anything else (empty text,
    // blanks, a "0x" prefix, a value out of range) raises BadCast.
    static std::int32_t toInt32(const std::string& text);

    static std::string fromInt32(std::int32_t value);
};
