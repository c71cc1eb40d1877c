#include "Controller/Communications/KXC/Records/KxcValue.h"

#include "Controller/Communications/KXC/Records/KxcConversionError.h"

#include <charconv>

namespace TRLN_Communications {

std::optional<std::int32_t> KxcValue::toInt32(const std::string& text)
{
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt; // "+-5" is no number
    }
    if (first == last)
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::int32_t KxcValue::int32(const Tree& node)
{
    const std::optional<std::int32_t> value = toInt32(node.data());
    if (!value)
        throw KxcConversionError("a value is not a 32-bit integer");
    return *value;
}

std::int32_t KxcValue::int32OrZero(const Tree& node)
{
    return toInt32(node.data()).value_or(0);
}

std::string KxcValue::text(const Tree& node)
{
    return node.data();
}

bool KxcValue::flag(const Tree& node)
{
    return BaseJSON::isTrue(node.data());
}

void KxcValue::appendTexts(const Tree& node, std::vector<std::string>& list)
{
    for (const BaseJSON::Entry& element : node)
        list.push_back(element.second.data());
}

} // namespace TRLN_Communications
