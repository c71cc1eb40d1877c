/*
 * Finds elements by position and positions by value, and chains the two steps to convert between
 * raw values and texts. The converters rely on indexOf answering -1 and on the element getters
 * checking the range, so lists of unequal length give nothing instead of a read past the end.
 */
#include "DeviceSpec/ValueLists.h"

#include <algorithm>

namespace Device {

namespace {

template <typename List, typename Value>
int indexOf(const List& list, const Value& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

std::optional<std::int32_t> ValueLists::contactAt(const IntegerList& contacts, std::size_t index)
{
    return index < contacts.size() ? std::optional<std::int32_t>(contacts[index]) : std::nullopt;
}

std::optional<std::string> ValueLists::physicalAt(const TextList& texts, std::size_t index)
{
    return index < texts.size() ? std::optional<std::string>(texts[index]) : std::nullopt;
}

int ValueLists::indexOfContact(const IntegerList& contacts, std::int32_t value)
{
    return indexOf(contacts, value);
}

int ValueLists::indexOfPhysical(const TextList& texts, const std::string& text)
{
    return indexOf(texts, text);
}

std::optional<std::string> ValueLists::physicalForContact(const IntegerList& contacts, const TextList& texts,
                                                          std::int32_t value)
{
    const int position = indexOfContact(contacts, value);
    // The -1 has to be caught before the cast, which would turn it into a huge index.
    return position < 0 ? std::nullopt : physicalAt(texts, static_cast<std::size_t>(position));
}

std::optional<std::int32_t> ValueLists::contactForPhysical(const IntegerList& contacts, const TextList& texts,
                                                           const std::string& text)
{
    const int position = indexOfPhysical(texts, text);
    return position < 0 ? std::nullopt : contactAt(contacts, static_cast<std::size_t>(position));
}

std::string ValueLists::physicalAtRatio(const TextList& texts, float ratio)
{
    if (texts.empty())
        return std::string();
    // The list has an element here, so the unsigned subtraction cannot wrap. With 5 texts and
    // ratio 0.7, last is 4, position is 2.8 and texts[2] is returned.
    const std::size_t last = texts.size() - 1;
    const float position = static_cast<float>(last) * ratio;
    if (!(position >= 1.0f)) // below 1, or not a number
        return texts.front();
    // Tested before the cast below, since converting a float too large for size_t is undefined.
    if (position >= static_cast<float>(last))
        return texts.back();
    return texts[static_cast<std::size_t>(position)];
}

std::string ValueLists::cutAtUnit(const std::string& text, const std::string& unit)
{
    // An empty unit would be found at position 0 and leave no text.
    if (unit.empty())
        return text;
    // Without a match find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find(unit));
}

} // namespace Device
