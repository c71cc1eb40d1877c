/*
 * Prepares text for a DAZ command line. argument hands a text to quoted only when it needs
 * quoting; quoting leaves CR, LF and NUL in place, so breaksTheLine tests for them separately.
 */
#include "Controller/Communications/DAZ/DAZText.h"

namespace TRLN_Communications {

std::string DAZText::quoted(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    result += '"';
    return result;
}

std::string DAZText::argument(std::string_view text)
{
    if (text.empty() || text.find_first_of(" \t\"\\") != std::string_view::npos)
        return quoted(text);
    return std::string(text);
}

bool DAZText::breaksTheLine(std::string_view text)
{
    // The length 3 keeps the NUL in the search set; a view made from the bare literal would end
    // before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace TRLN_Communications
