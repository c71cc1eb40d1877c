/*
 * Splits event text into items, items into key and value, and reads numbers from text. items
 * builds on pieces and valueOf on keyValue. The text results are views into the caller's text, so
 * they are valid only as long as that text is.
 */
#include "Controller/Communications/DAZ/PlayerEventText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace TRLN_Communications {

std::vector<std::string_view> PlayerEventText::items(std::string_view text)
{
    std::vector<std::string_view> found;
    for (std::string_view piece : pieces(text, '|')) {
        if (!piece.empty())
            found.push_back(piece);
    }
    return found;
}

std::vector<std::string_view> PlayerEventText::pieces(std::string_view text, char separator)
{
    std::vector<std::string_view> found;
    // When no separator is left, end is npos, substr takes the rest and the loop ends. "a||b"
    // gives "a", "" and "b"; an empty text gives one empty piece.
    for (;;) {
        const std::size_t end = text.find(separator);
        found.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return found;
        text.remove_prefix(end + 1);
    }
}

std::optional<PlayerEventText::KeyValue> PlayerEventText::keyValue(std::string_view item)
{
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return KeyValue{item.substr(0, equals), item.substr(equals + 1)};
}

std::optional<std::string_view> PlayerEventText::valueOf(std::string_view item, std::string_view key)
{
    const std::optional<KeyValue> pair = keyValue(item);
    if (!pair || pair->first != key)
        return std::nullopt;
    return pair->second;
}

std::optional<std::int32_t> PlayerEventText::leadingInteger(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int32_t value = 0;
    // Fails when no digit follows and when the number overflows. "+-5" fails too, because its plus
    // was kept above; dropping it would let -5 through.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

bool PlayerEventText::isDigits(std::string_view text)
{
    // all_of is true for an empty range, hence the test for emptiness; the cast is needed because
    // isdigit is undefined for negative char values.
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace TRLN_Communications
