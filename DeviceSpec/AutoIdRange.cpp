/*
 * Reads a pair of hexadecimal texts into signed 32-bit bounds once, at construction, and answers
 * every later question from those two numbers. A text that cannot be read becomes -1, and that
 * negative bound makes the whole range invalid.
 */
#include "DeviceSpec/AutoIdRange.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Device {

AutoIdRange::AutoIdRange(const std::string& minText, const std::string& maxText)
    : m_min(readBound(minText))
    , m_max(readBound(maxText))
{
}

std::int32_t AutoIdRange::readBound(const std::string& text)
{
    const bool hexDigits =
        !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (!hexDigits)
        return -1;
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value, 16);
    // Nine significant digits do not fit: "100000000" gives -1, while "00000001A" still gives 26.
    if (error != std::errc() || next != end)
        return -1;
    return static_cast<std::int32_t>(value);
}

bool AutoIdRange::isValid() const
{
    return m_min >= 0 && m_max >= 0;
}

bool AutoIdRange::contains(std::int32_t id) const
{
    return isValid() && m_min <= id && id <= m_max;
}

void AutoIdRange::appendTexts(TextList& texts) const
{
    if (!isValid())
        return;
    // A 64-bit counter, so that a maximum of 7FFFFFFF ends the loop.
    const std::int64_t last = std::min<std::int64_t>(m_max, m_min + maxListed - 1);
    // A minimum above the maximum lists nothing. From 0 to 7FFFFFFF the loop ends at FFFF, the
    // 65536th identifier.
    for (std::int64_t id = m_min; id <= last; ++id) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, id, 16);
        std::string text(digits, written.ptr);
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
        texts.push_back(text);
    }
}

} // namespace Device
