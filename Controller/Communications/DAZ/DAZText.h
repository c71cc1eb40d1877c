#pragma once

#include <string>
#include <string_view>

namespace TRLN_Communications {

// Texts going into DAZ command lines, written the way the line grammar reads
// them back: inside double quotes a blank belongs to the text, and a
// backslash makes the next character (a quote, a backslash) part of it.
class DAZText
{
public:
    // The text in double quotes, its quotes and backslashes escaped.
    static std::string quoted(std::string_view text);
    // The text as one argument: unchanged when it reads back as itself,
    // otherwise quoted (an empty text, or one that holds a blank, a quote or
    // a backslash).
    static std::string argument(std::string_view text);
    // Whether the text holds a character that would end or cut the command
    // line (CR, LF, NUL); such a text is never sent.
    static bool breaksTheLine(std::string_view text);
};

} // namespace TRLN_Communications
