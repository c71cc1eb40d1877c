#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace TRLN_Communications {

// The percent codec of URLs: query values and uploaded file names travel
// encoded, so that no blank, separator or control character reaches a
// request line.
class UrlCodec
{
public:
    // Copies the unreserved characters (A-Z, a-z, 0-9, "-", ".", "_", "~")
    // and encodes every other byte as "%" and two lower-case hex digits.
    static std::string urlEncode(const std::string& text);
    // Decodes "%" followed by up to two characters read as a hexadecimal
    // number (at least one digit; the low 8 bits are the byte); every other
    // character, "+" included, is copied. None when a "%" has no digit.
    static std::optional<std::string> urlDecode(const std::string& text);

    // "%" and the byte as two lower-case hexadecimal digits.
    static std::string percentEncodeByte(std::uint8_t byte);
    // The byte of the hexadecimal digits at the start of text (at most the
    // first two are looked at); none without a leading digit.
    static std::optional<std::uint8_t> hexToChar(const std::string& text);
};

} // namespace TRLN_Communications
