/*
 * Converts the reply's tree nodes into typed fields, checking the JSON type first. The read
 * methods leave a field alone when its value does not fit, so defaults survive bad members; int32
 * throws instead, and int32OrZero gives 0.
 */
#include "Controller/Communications/KXC/Records/KxcValue.h"

#include "Controller/Communications/KXC/Records/KxcConversionError.h"

#include <charconv>

namespace TRLN_Communications {

namespace {

bool is(const KxcValue::Tree& node, JsonValue::Type type)
{
    return node.data().type == type;
}

} // namespace

bool KxcValue::isArray(const Tree& node)
{
    return is(node, JsonValue::Type::Array);
}

bool KxcValue::isObject(const Tree& node)
{
    return is(node, JsonValue::Type::Object);
}

std::optional<std::int32_t> KxcValue::toInt32(const std::string& text)
{
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt; // "+-5" is no number
    }
    if (first == last)
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Reading must reach the end of the text: "0.5" stops at the point and is refused, as is
    // 2147483648 for being out of range.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> KxcValue::wholeNumber(const Tree& node)
{
    // A quoted "5" is a string, not a number, and gives nothing.
    return is(node, JsonValue::Type::Number) ? toInt32(node.data()) : std::nullopt;
}

std::optional<std::string> KxcValue::string(const Tree& node)
{
    if (!is(node, JsonValue::Type::String))
        return std::nullopt;
    return static_cast<const std::string&>(node.data());
}

std::int32_t KxcValue::int32(const Tree& node)
{
    const std::optional<std::int32_t> value = wholeNumber(node);
    if (!value)
        throw KxcConversionError("a value is not a 32-bit integer");
    return *value;
}

std::int32_t KxcValue::int32OrZero(const Tree& node)
{
    return wholeNumber(node).value_or(0);
}

// Refuses negative values, which lets callers use -1 as a mark for "not read".
void KxcValue::readCount(const Tree& node, std::int32_t& field)
{
    if (const std::optional<std::int32_t> value = wholeNumber(node); value && *value >= 0)
        field = *value;
}

void KxcValue::readTime(const Tree& node, std::int32_t& field)
{
    // Of the values below 0, only kNoTime can get through.
    if (const std::optional<std::int32_t> value = wholeNumber(node); value && (*value >= 0 || *value == kNoTime))
        field = *value;
}

void KxcValue::readText(const Tree& node, std::string& field)
{
    if (std::optional<std::string> value = string(node))
        field = std::move(*value);
}

void KxcValue::readIdText(const Tree& node, std::string& field)
{
    // Takes the number's text unconverted, so an id beyond 32 bits keeps all its digits.
    if (is(node, JsonValue::Type::String) || is(node, JsonValue::Type::Number))
        field = node.data();
}

bool KxcValue::flag(const Tree& node)
{
    return BaseJSON::isTrue(node.data());
}

void KxcValue::appendTexts(const Tree& node, std::vector<std::string>& list)
{
    if (!isArray(node))
        return;
    // Adds to what the list already holds; it is not cleared first.
    for (const BaseJSON::Entry& element : node) {
        if (std::optional<std::string> text = string(element.second))
            list.push_back(std::move(*text));
    }
}

} // namespace TRLN_Communications
