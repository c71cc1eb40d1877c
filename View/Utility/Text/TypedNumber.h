#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Numbers an operator types (the value keypad, port numbers, the parts of an
// address), read one way everywhere: a plain decimal number, that is an
// optional minus sign, then digits with at most one decimal point and at
// least one digit ("12", "-0.5", "3.", ".25"). Nothing else counts: no white
// space, no plus sign, no exponent, no hexadecimal, no words for infinity or
// not-a-number, no text after the number. The "C" rules apply whatever the
// locale: the decimal point is always ".". Any thread.
class TypedNumber
{
public:
    // The length of the plain decimal number at the start of `text`; 0 when
    // the text does not start with one.
    static std::size_t leadingLength(std::string_view text);
    // True when the whole text is one plain decimal number.
    static bool isPlainDecimal(std::string_view text);
    // The number the whole text is; none when it is not a plain decimal
    // number. A number beyond the range of a double is infinite, with its
    // sign; one too small for it is zero.
    static std::optional<double> decimal(std::string_view text);
    // The whole number the text is, when it is a plain decimal number
    // without a decimal point that lies within [lowest, highest]; none
    // otherwise (however many digits it has).
    static std::optional<long long> integer(std::string_view text, long long lowest, long long highest);
};
