/*
 * Turns text into signed 32-bit integers, answering with no value rather than a partial or clipped
 * number. The parse methods differ in what they strip or accept in front and share readDigits for
 * the conversion; fitOrNone does the range check for integers already computed in 64 bits.
 */
#include "DeviceSpec/IntegerText.h"

#include <charconv>
#include <limits>

namespace Device {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Digits with an optional leading "-", read completely into 32 bits.
std::optional<std::int32_t> readDigits(std::string_view text)
{
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    // from_chars reports 2147483648 as out of range, and it stops at the first non-digit, so "12a"
    // is refused because next is not the end.
    if (error != std::errc() || next != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int32_t> IntegerText::parseSigned(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and be read as -5.
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    return readDigits(text);
}

std::optional<std::int32_t> IntegerText::parseMinusSigned(std::string_view text)
{
    return readDigits(text);
}

std::optional<std::int32_t> IntegerText::parseMember(std::string_view text)
{
    // The emptiness test guards front(); a text of blanks ends up empty and gives no value.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return parseSigned(text);
}

std::int32_t IntegerText::fitOrNone(std::int64_t value)
{
    // Compared in 64 bits, before the cast could change the value: 2147483648 gives -1.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(value);
}

} // namespace Device
