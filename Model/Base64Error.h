#pragma once

#include <stdexcept>

// Raised when a text to be decoded is not Base64: a character outside the
// alphabet (white space included) or a misplaced or excess "=". It ends the
// read of the section or file that holds the text.
class Base64Error : public std::runtime_error
{
public:
    Base64Error() : std::runtime_error("attempt to decode a value not in base64 char set") {}
};
