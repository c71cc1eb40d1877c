#pragma once

#include <cstddef>
#include <string>

// The characters an XML 1.0 document can carry: tab, line feed, carriage
// return, U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 to U+10FFFF, in
// well-formed UTF-8. Everything else (the other C0 controls, NUL, U+FFFE,
// U+FFFF, surrogates, overlong forms and any other malformed byte sequence)
// is replaced by U+FFFD when text is read and when it is written, so that a
// saved file always opens again, in this program and in any conforming XML
// reader.
namespace XmlCharacters {

// The replacement character U+FFFD in UTF-8.
inline constexpr const char* replacement = "\xEF\xBF\xBD";

// Decodes the UTF-8 sequence at `text` (at most `available` bytes, at least
// one). Returns how many bytes belong to it and sets `allowed` when it is a
// character listed above. A malformed sequence ends at the first byte that
// cannot continue it; a complete sequence for a character that is not
// allowed is taken whole.
std::size_t sequenceAt(const char* text, std::size_t available, bool& allowed);

// True when every byte of the text is printable ASCII other than the five
// characters XML escapes, so that the text can be copied unchanged.
bool isPlainAscii(const char* text, std::size_t length);

// Appends the text with every sequence that is not allowed replaced by
// U+FFFD.
void appendAllowed(std::string& out, const char* text, std::size_t length);

} // namespace XmlCharacters
