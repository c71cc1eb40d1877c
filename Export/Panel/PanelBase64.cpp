/*
 * Cuts the output of the global Base64 encoder into lines, and decodes such text with a loop of
 * its own that gathers six bits per character and emits a byte once eight are held.
 */
#include "Export/Panel/PanelBase64.h"

#include "Model/Base64.h"
#include "Model/Base64Error.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace QZTExport {

namespace {

constexpr std::size_t kLineLength = 72;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string base64Encode(const unsigned char* bytes, std::size_t count)
{
    // 72 is a multiple of four, so the padding always stands on the last line.
    const std::string plain = ::base64Encode(bytes, count);
    std::string text;
    text.reserve(plain.size() + plain.size() / kLineLength);
    for (std::size_t at = 0; at < plain.size(); at += kLineLength) {
        if (at > 0)
            text += '\n';
        text.append(plain, at, kLineLength);
    }
    return text;
}

std::string base64Decode(std::string text)
{
    // For "QQ==" the count is 2 and the text becomes "QQAA", which decodes to 41 00 00; dropping
    // two bytes leaves 41.
    const auto padding = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
    std::replace(text.begin(), text.end(), '=', 'A');
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos)
            throw Base64Error();
        // Used bits are not cleared: they shift out at the top, and the mask below keeps just the
        // newest full byte.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    // Checked first because the unsigned subtraction below would wrap around.
    if (padding > bytes.size())
        throw Base64Error();
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace QZTExport
