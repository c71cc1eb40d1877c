#include "Model/ValueText.h"

#include "Model/BadCast.h"

#include <limits>

std::int32_t ValueText::toInt32(const std::string& text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size())
        throw BadCast();

    // Accumulate in 64 bits; stop as soon as the magnitude leaves the range so
    // an arbitrarily long digit string cannot overflow the accumulator.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            throw BadCast();
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            throw BadCast();
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string ValueText::fromInt32(std::int32_t value)
{
    return std::to_string(value);
}
