/*
 * Reads typed numbers by checking their form first and converting them second. leadingLength walks
 * the sign, digits and point and is the one place that defines the form; the other methods refuse
 * a text it does not cover to the end, so std::from_chars is never handed an exponent or a word
 * such as inf.
 */
#include "View/Utility/Text/TypedNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::size_t TypedNumber::leadingLength(std::string_view text)
{
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++digits;
        }
    }
    // A sign or point alone does not count: "-" and "." give 0, while "1.2.3" gives 3, stopping
    // before the second point.
    return digits > 0 ? at : 0;
}

bool TypedNumber::isPlainDecimal(std::string_view text)
{
    return !text.empty() && leadingLength(text) == text.size();
}

std::optional<double> TypedNumber::decimal(std::string_view text)
{
    if (!isPlainDecimal(text))
        return std::nullopt;
    // The sign is put aside and applied at the end, so the range handling below deals with
    // magnitudes only.
    const bool negative = text.front() == '-';
    const std::string_view unsignedText = negative ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large when a digit other than 0 comes before the point; else
        // too small.
        const std::string_view whole = unsignedText.substr(0, unsignedText.find('.'));
        const bool large = whole.find_first_not_of('0') != std::string_view::npos;
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != unsignedText.data() + unsignedText.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<long long> TypedNumber::integer(std::string_view text, long long lowest, long long highest)
{
    if (!isPlainDecimal(text) || text.find('.') != std::string_view::npos)
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // More digits than a long long holds end here as an error. Both bounds are inclusive: with 1
    // to 255, "255" passes and "256" does not.
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}
