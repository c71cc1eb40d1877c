#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace TRLN_Communications {

// Reads the texts of the card players' event replies: items "key=value"
// joined by "|". A key ends at the first "=", so a value (a file or folder
// name) may itself hold "=". Nothing here trusts the text: every number is
// range-checked, and a malformed item simply does not match.
class PlayerEventText
{
public:
    using KeyValue = std::pair<std::string_view, std::string_view>;

    // The items of the text, empty ones dropped.
    static std::vector<std::string_view> items(std::string_view text);
    // The pieces of a text split at every separator, empty ones kept.
    static std::vector<std::string_view> pieces(std::string_view text, char separator);
    // Key and value of an item "key=value"; none without "=" or with an
    // empty key.
    static std::optional<KeyValue> keyValue(std::string_view item);
    // Calls visit(key, value) for every "key=value" item of the text, in
    // order; other items are skipped.
    template <class Visit>
    static void forEachKeyValue(std::string_view text, Visit&& visit)
    {
        for (const std::string_view item : items(text)) {
            if (const std::optional<KeyValue> pair = keyValue(item))
                visit(pair->first, pair->second);
        }
    }
    // The value of the item when its key is `key`.
    static std::optional<std::string_view> valueOf(std::string_view item, std::string_view key);
    // The decimal integer the text begins with (optional blanks and sign,
    // then digits; what follows is ignored); none when no digit follows or
    // the number does not fit 32 bits.
    static std::optional<std::int32_t> leadingInteger(std::string_view text);
    // Whether the text is one or more decimal digits and nothing else.
    static bool isDigits(std::string_view text);
};

} // namespace TRLN_Communications
