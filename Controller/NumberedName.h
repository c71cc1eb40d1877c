#pragma once

#include <string>

// Numbered variants of a title for copies: Page gives Page_1, Page_1 gives
// Page_2, and so on, within 32 characters. Lengths count UTF-8 characters by
// their lead bytes (below 0x80 one byte, below 0xE0 two, below 0xF0 three,
// any other four).

int utf8CharCount(const std::string& text);
// The first `count` characters of the text: empty for 0 or less, the whole
// text when it has no more characters.
void utf8Left(const std::string& text, int count, std::string& out);
// The next name of the sequence: "<base>_<n + 1>" for a name "<base>_<n>"
// (after 999999 the count starts again at 1), else "<name>_1"; the base is
// cut so that the result has at most 32 characters. `out` stays untouched
// for an empty name or one of more than 32 characters.
void makeNextNumberedName(const std::string& name, std::string& out);
