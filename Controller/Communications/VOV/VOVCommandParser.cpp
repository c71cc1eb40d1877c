/*
 * Turns one reply line into a command type, its tokens and its values, from which VOVDevice makes
 * records. The line's shape is checked first, then its command is looked up, and only then is the
 * line split, so a rejected line leaves the public members untouched.
 */
#include "Controller/Communications/VOV/VOVCommandParser.h"

#include "Controller/Communications/Device/QuotedFieldSplitter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace TRLN_Communications {

namespace {

// The position gives the type: index + 1 must equal the CommandType, as "@GSW" at index 2 is type
// 3. A new command needs the same place in both lists.
const std::array<const char*, 22> commands = {"@ERR", "@SSW", "@GSW", "@SSV", "@SSA", "@RCM", "@EXC", "@GIV",
                                              "@GDS", "@SDS", "@GFZ", "@SFZ", "@GBM", "@SBM", "@GPS", "@SPS",
                                              "@GPI", "@SPI", "@GSK", "@SSK", "@GZM", "@SZM"};

bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The length of the first line up to its line end: "@ABC," and at least one
// more character before a CR or LF; 0 when the text does not begin so.
std::size_t lineLength(const char* text)
{
    // The tests stop at the first mismatch, so a text shorter than five characters is not read
    // past its terminator.
    if (text[0] != '@' || !isCapital(text[1]) || !isCapital(text[2]) || !isCapital(text[3]) || text[4] != ',')
        return 0;
    const std::size_t end = 5 + std::strcspn(text + 5, "\r\n");
    return end > 5 && text[end] != '\0' ? end : 0;
}

} // namespace

bool VOVCommandParser::analyse(const char* line)
{
    if (line == nullptr)
        return false;
    const std::size_t length = lineLength(line);
    if (length == 0)
        return false;
    const auto known = std::find_if(commands.begin(), commands.end(),
                                    [&](const char* name) { return std::strncmp(line, name, 4) == 0; });
    if (known == commands.end())
        return false;
    type = static_cast<int>(known - commands.begin()) + 1;
    // Tokens are appended, so a second line on the same parser would still find the first line's
    // command in front.
    QuotedFieldSplitter::split(std::string(line, length),
                               [this](std::string& token) { arguments.push_back(std::move(token)); });
    command = arguments.front();
    switch (type) {
    case SetSwitch:
    case SetSwitchVideo:
    case SetSwitchAudio:
        // Switch replies leave values empty; their fields are read from first, second and
        // arguments.
        if (arguments.size() >= 3) {
            first = arguments[1];
            second = arguments[2];
            command = arguments[0] + "," + first + "," + second;
        }
        return true;
    case Error:
    case Exception:
        return true;
    default:
        values.assign(arguments.begin() + 1, arguments.end());
        return true;
    }
}

const char* VOVCommandParser::valueAt(std::size_t i) const
{
    return i < values.size() ? values[i].c_str() : nullptr;
}

std::int32_t VOVCommandParser::number(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus sign, so a plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    std::int32_t value = 0;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() ? value : 0;
}

} // namespace TRLN_Communications
