#pragma once

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// The integer at the start of a text, read the way the C library's decimal
// conversion reads it: leading blanks, an optional sign, then digits up to
// the first other character; 0 when there are no digits. None when the
// number does not fit 32 bits, which the C conversion leaves undefined.
inline std::optional<std::int32_t> leadingDecimal(const std::string& text)
{
    std::size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        negative = text[position++] == '-';
    std::int64_t value = 0;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
        value = value * 10 + (text[position] - '0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}
