#include "Model/Base64.h"

#include "Model/Base64Error.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char pad = '=';

// The six-bit value of one alphabet character.
std::uint32_t sextet(char c)
{
    const std::size_t value = alphabet.find(c);
    if (value == std::string_view::npos)
        throw Base64Error();
    return static_cast<std::uint32_t>(value);
}

// The text without its trailing "=", after checking that padding and length
// are well formed. A "=" left inside the result is rejected by sextet().
std::string_view withoutPadding(const std::string& text)
{
    const std::size_t kept = text.find_last_not_of(pad) + 1; // npos + 1 == 0
    const std::size_t padding = text.size() - kept;
    if (padding > 2 || (padding > 0 && text.size() % 4 != 0) || kept % 4 == 1)
        throw Base64Error();
    return std::string_view(text).substr(0, kept);
}

// Appends the four characters of one group: `available` (1 to 3) bytes,
// completed with zero bits, then "=" for each missing byte.
void encodeGroup(const unsigned char* bytes, std::size_t available, std::string& text)
{
    std::uint32_t bits = std::uint32_t(bytes[0]) << 16;
    if (available > 1)
        bits |= std::uint32_t(bytes[1]) << 8;
    if (available > 2)
        bits |= bytes[2];
    for (std::size_t i = 0; i < 4; ++i)
        text += i <= available ? alphabet[(bits >> (18 - 6 * i)) & 0x3F] : pad;
}

} // namespace

std::string base64Encode(const unsigned char* bytes, std::size_t count)
{
    std::string text;
    text.reserve((count + 2) / 3 * 4);
    for (std::size_t done = 0; done < count; done += 3)
        encodeGroup(bytes + done, std::min<std::size_t>(count - done, 3), text);
    return text;
}

std::string base64Encode(const std::vector<unsigned char>& bytes)
{
    return base64Encode(bytes.data(), bytes.size());
}

std::vector<unsigned char> base64Decode(const std::string& text)
{
    const std::string_view body = withoutPadding(text);
    std::vector<unsigned char> bytes;
    bytes.reserve(body.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : body) {
        bits = (bits << 6) | sextet(c);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<unsigned char>(bits >> bitCount));
        }
    }
    return bytes;
}
