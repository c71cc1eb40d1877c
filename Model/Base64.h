#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Base64 with the standard alphabet ("A"-"Z", "a"-"z", "0"-"9", "+", "/"),
// padded with "=" to a multiple of four characters, without line breaks.
std::string base64Encode(const unsigned char* bytes, std::size_t count);
std::string base64Encode(const std::vector<unsigned char>& bytes);

// The bytes of a Base64 text. Accepted forms:
// - a padded text: length a multiple of four, ending in at most two "=";
// - an unpadded text whose length leaves a remainder of 2 or 3 after
//   division by four: the last group yields the whole bytes it holds (one or
//   two) and its leftover bits are dropped, as if the "=" had been written.
// Everything else raises Base64Error: a character outside the alphabet
// (space and line break included), "=" anywhere but at the end, three or
// more "=", padding on a text whose length is not a multiple of four, and an
// unpadded text with a lone character in its last group (it cannot hold a
// byte, so the text has been cut or damaged).
std::vector<unsigned char> base64Decode(const std::string& text);
