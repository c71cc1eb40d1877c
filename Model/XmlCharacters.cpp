/*
 * Checks text against the characters XML 1.0 can carry. appendAllowed passes over printable ASCII
 * itself and asks sequenceAt about everything else.
 */
#include "Model/XmlCharacters.h"

#include <cstdint>

namespace XmlCharacters {

namespace {

bool isAllowedCodePoint(std::uint32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return (c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

std::size_t sequenceAt(const char* text, std::size_t available, bool& allowed)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        allowed = isAllowedCodePoint(lead);
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lowest code point that needs this length; a smaller result is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    std::uint32_t smallest = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    } else {
        allowed = false;
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A position past the end counts as 0, which is no continuation byte, so a cut-off
        // sequence ends here without reading beyond the text.
        const auto next = i < available ? static_cast<unsigned char>(text[i]) : 0u;
        if ((next & 0xC0u) != 0x80u) {
            allowed = false;
            return i;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = code << 6 | (next & 0x3Fu);
    }
    allowed = code >= smallest && isAllowedCodePoint(code);
    return length;
}

bool isPlainAscii(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'')
            return false;
    }
    return true;
}

void appendAllowed(std::string& out, const char* text, std::size_t length)
{
    // Start of the run not yet copied. Allowed text is appended in whole runs: for a, 0x01, b the
    // output gets "a", the replacement, then "b".
    std::size_t copied = 0;
    std::size_t at = 0;
    while (at < length) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x80) {
            ++at;
            continue;
        }
        bool allowed = false;
        const std::size_t size = sequenceAt(text + at, length - at, allowed);
        if (!allowed) {
            out.append(text + copied, at - copied);
            out.append(replacement);
            copied = at + size;
        }
        at += size;
    }
    out.append(text + copied, length - copied);
}

} // namespace XmlCharacters
