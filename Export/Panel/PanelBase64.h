#pragma once

#include <cstddef>
#include <string>

// The Base64 form of the bytes embedded in a touch-panel file (images and
// documents): standard padded Base64 cut into lines of 72 characters.
namespace QZTExport {

// The standard alphabet with "=" padding; a line feed after every 72
// characters when more follow, so the text never ends with a line feed.
// Zero bytes give the empty text.
std::string base64Encode(const unsigned char* bytes, std::size_t count);

// The bytes of such a text. Every "=" (wherever it stands) is read as "A"
// and, once decoded, removes one byte from the end; white space is skipped;
// bits left over at the end are dropped. Raises Base64Error for a character
// outside the alphabet, and for more "=" than decoded bytes.
std::string base64Decode(std::string text);

} // namespace QZTExport
