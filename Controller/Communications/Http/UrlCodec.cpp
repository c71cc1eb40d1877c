/*
 * Encodes text byte by byte and decodes it again, keeping no state. urlEncode() copies what
 * isUnreserved() accepts and sends the rest through percentEncodeByte(); urlDecode() leaves each
 * percent sequence to hexToChar() and gives up on the first one without a digit.
 */
#include "Controller/Communications/Http/UrlCodec.h"

#include <algorithm>
#include <charconv>

namespace TRLN_Communications {

namespace {

// The ranges are spelled out so that the locale has no say in what counts as a letter.
bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

} // namespace

std::string UrlCodec::urlEncode(const std::string& text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte))
            encoded += c;
        else
            encoded += percentEncodeByte(byte);
    }
    return encoded;
}

std::optional<std::string> UrlCodec::urlDecode(const std::string& text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Near the end substr returns fewer characters: a final "%4" gives the byte 0x04, a final
        // "%" an empty string and so none.
        const std::optional<std::uint8_t> byte = hexToChar(text.substr(i + 1, 2));
        if (!byte)
            return std::nullopt;
        decoded += static_cast<char>(*byte);
        i += 2; // the two characters after "%" are used up, digits or not
    }
    return decoded;
}

std::string UrlCodec::percentEncodeByte(std::uint8_t byte)
{
    static const char digits[] = "0123456789abcdef";
    // The high half comes first: 0xE9 gives digits 14 and 9, so "%e9".
    return {'%', digits[byte >> 4], digits[byte & 0x0F]};
}

std::optional<std::uint8_t> UrlCodec::hexToChar(const std::string& text)
{
    unsigned value = 0;
    const char* const first = text.data();
    // from_chars takes no blank, sign or "0x" prefix, and two digits reach at most 0xFF.
    const auto [end, error] = std::from_chars(first, first + std::min<std::size_t>(text.size(), 2), value, 16);
    if (error != std::errc() || end == first)
        return std::nullopt;
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace TRLN_Communications
