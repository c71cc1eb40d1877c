/*
 * Reads a number from the start of a text and scales it by what follows. parsePhysicalValue and
 * isNumericText share one strtod-based reader, which also reports how many characters it used, so
 * that the rest can be tested for a unit or prefix.
 */
#include "DeviceSpec/PhysicalValue.h"

#include <cerrno>
#include <cstdlib>
#include <locale.h>

namespace Device {

namespace {

// The "C" locale, so that a decimal point is always ".".
locale_t classicLocale()
{
    // Created once and kept for the life of the program.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

struct LeadingNumber
{
    double value = 0.0;
    std::size_t length = 0; // characters read; 0 when there is no number
    bool outOfRange = false;
};

LeadingNumber readLeadingNumber(const std::string& text)
{
    LeadingNumber number;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would be mistaken
    // for a new one.
    errno = 0;
    number.value = ::strtod_l(begin, &end, classicLocale());
    number.outOfRange = errno == ERANGE;
    number.length = static_cast<std::size_t>(end - begin);
    return number;
}

} // namespace

double applyPrefix(double value, char prefix)
{
    if (prefix == 'k')
        return value * 1000.0;
    if (prefix == 'm')
        return value / 1000.0;
    return value;
}

double parsePhysicalValue(const std::string& text, const std::string& unit, char defaultPrefix)
{
    const LeadingNumber number = readLeadingNumber(text);
    if (number.outOfRange)
        return number.value;
    const std::string rest = text.substr(number.length);
    // The unit goes before the prefix: with unit "ms", "5ms" is 5, not 0.005. "0.4k" gives 400
    // with unit "Hz" but 0.4 with an empty unit.
    if (!rest.empty() && rest.compare(0, unit.size(), unit) == 0)
        return number.value;
    if (!rest.empty() && (rest.front() == 'k' || rest.front() == 'm'))
        return applyPrefix(number.value, rest.front());
    return applyPrefix(number.value, defaultPrefix);
}

bool isNumericText(const std::string& text)
{
    return text.empty() || readLeadingNumber(text).length > 0;
}

} // namespace Device
