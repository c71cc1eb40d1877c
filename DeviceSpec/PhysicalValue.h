#pragma once

#include <string>

// Reading the numbers of display texts and typed values ("-10.0", "0.4k",
// "3dB"). Numbers are read by the C library's strtod rules in the "C" locale,
// whatever locale the application runs in: leading white space, a sign,
// digits with a decimal point and an exponent, and the words for infinity and
// not-a-number in any case.
namespace Device {

// The number at the start of `text`. What follows it decides its scale:
// - nothing after the number: the default prefix applies;
// - text that begins with `unit` (an empty unit always matches): the number
//   as read;
// - "k" (times 1000) or "m" (divided by 1000): that prefix applies;
// - anything else: the default prefix applies.
// The default prefix is 'k', 'm', or any other character (including '\0') for
// none. A number out of the double range is returned as read.
double parsePhysicalValue(const std::string& text, const std::string& unit, char defaultPrefix);

// `value` scaled by a prefix: 'k' times 1000, 'm' divided by 1000, any other
// character as it is.
double applyPrefix(double value, char prefix);

// True when a number can be read from the start of `text`, or when the text
// is empty.
bool isNumericText(const std::string& text);

} // namespace Device
