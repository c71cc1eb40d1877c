/*
 * Maps a typed or received value text to a position in a list of display texts. build first
 * collects the finite numbers as points sorted by value, then the labels at both ends of the list.
 * indexOf sends numeric texts to a nearest-number search over the points and other texts to a
 * comparison with the two labels. Both searches answer with positions in the original list, or -1.
 */
#include "DeviceSpec/InputScale.h"

#include "DeviceSpec/ErrorReport.h"
#include "DeviceSpec/PhysicalValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Device {

namespace {

const char kNoPrefix = '\0';

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    // Also keeps the iterator subtraction below inside the text.
    if (suffix.size() > text.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// The label of a display text: empty for a finite number, else the text.
std::string labelOf(const std::string& text, const std::string& unit)
{
    // An empty text counts as numeric and reads as 0, so it yields no label.
    const bool finite = isNumericText(text) && std::isfinite(parsePhysicalValue(text, unit, kNoPrefix));
    return finite ? std::string() : text;
}

} // namespace

InputScale InputScale::build(const TextList& texts, const std::string& unit)
{
    InputScale scale;
    scale.readNumbers(texts, unit);
    scale.readLabels(texts, unit);
    return scale;
}

void InputScale::readNumbers(const TextList& texts, const std::string& unit)
{
    const int last = static_cast<int>(texts.size()) - 1;
    for (int position = 0; position <= last; ++position) {
        const std::string& text = texts[static_cast<std::size_t>(position)];
        if (!isNumericText(text))
            continue;
        const double value = parsePhysicalValue(text, unit, kNoPrefix);
        if (std::isfinite(value))
            m_points.push_back({value, position});
        else if (std::isinf(value) && position != 0 && position != last) {
            // Leaving here with no points makes numericIndex answer -1 for every value; readLabels
            // still runs afterwards.
            reportError("Failure translate numerical !!");
            m_points.clear();
            return;
        }
    }
    // A stable sort keeps equal numbers in list order, so the search finds the earliest of them.
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const Point& a, const Point& b) { return a.value < b.value; });
    if (m_points.empty())
        return;
    // The positions of the smallest and largest numbers tell the direction of the list. For "Off",
    // "-10", "0" the points sit at 1 and 2, so the low end is 0 and an input of -50 selects "Off".
    const bool ascending = m_points.front().position <= m_points.back().position;
    m_lowEnd = ascending ? 0 : last;
    m_highEnd = ascending ? last : 0;
}

void InputScale::readLabels(const TextList& texts, const std::string& unit)
{
    if (texts.empty())
        return;
    m_firstLabel = labelOf(texts.front(), unit);
    m_lastLabel = labelOf(texts.back(), unit);
    m_lastPosition = static_cast<int>(texts.size()) - 1;
}

int InputScale::indexOf(const std::string& text, const std::string& unit, char siPrefix) const
{
    // Tested first because isNumericText accepts an empty text, which would then be read as 0.
    if (text.empty())
        return -1;
    // A typed "-inf" also takes this way: it lies below every point and so selects the low end.
    if (isNumericText(text))
        return numericIndex(parsePhysicalValue(text, unit, siPrefix));
    return labelIndex(text, unit);
}

int InputScale::numericIndex(double value) const
{
    if (m_points.empty() || std::isnan(value))
        return -1;
    if (value < m_points.front().value)
        return m_lowEnd;
    if (value > m_points.back().value)
        return m_highEnd;
    // The value now lies between the first and last point, so the search cannot return end() and
    // found may be dereferenced.
    const auto found = std::lower_bound(m_points.begin(), m_points.end(), value,
                                        [](const Point& point, double v) { return point.value < v; });
    if (found != m_points.begin() && found->value != value) {
        const auto before = std::prev(found);
        // The strict comparison sends a tie upward: between 0 and 10, 4 selects 0 and 5 selects
        // 10.
        if (value - before->value < found->value - value)
            return before->position;
    }
    return found->position;
}

int InputScale::labelIndex(const std::string& text, const std::string& unit) const
{
    std::string name = text;
    if (!unit.empty() && endsWithIgnoringCase(name, unit))
        name.erase(name.size() - unit.size());
    // A text that is only the unit is left empty and so matches an empty
    // label: an end of the list that is a number.
    if (m_lastPosition < 0)
        return -1;
    // The first label is tested first, so when both ends have the same label, position 0 wins.
    if (name == m_firstLabel)
        return 0;
    if (name == m_lastLabel)
        return m_lastPosition;
    return -1;
}

} // namespace Device
