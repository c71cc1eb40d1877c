/*
 * Parses a switcher request line, reads or changes the stored routing, preset and per-output
 * settings, and returns the reply. answer() splits the line and rejects malformed command words
 * before respond() picks the command; crosspoint() and setPerOutput() write to chosen outputs.
 * answer() takes mutex_ once per request, so the methods it calls rely on the lock being held.
 * Writes check their fields before changing anything and echo the request on success.
 */
#include "tools/devsim/VovSwitcherResponder.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace devsim {

namespace {

constexpr int kLastInput = 8;

const char* const kUnknown = "@ERR,1";
const char* const kOutOfRange = "@ERR,2";

// The per-output settings: their name after "@G" / "@S" and their largest value.
const std::map<std::string, int>& settingLimits()
{
    static const std::map<std::string, int> limits = {{"BM", 4}, {"ZM", 4}, {"DS", 255},
                                                      {"FZ", 1}, {"PI", 5}, {"SK", 255}};
    return limits;
}

// Exactly "@" and three capitals: "@GSW" passes, "@gsw" and "@GS" fail. respond() counts on this
// when it indexes the second character and takes the last two.
bool isCommand(const std::string& text)
{
    return text.size() == 4 && text[0] == '@'
           && std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<int> number(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one number that fits an int: "12" and "-1" pass, while an empty
    // field, "1x" and "+1" give nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string joined(const std::string& command, const std::vector<std::string>& fields)
{
    std::string line = command;
    for (const std::string& field : fields)
        line += "," + field;
    return line;
}

} // namespace

VovSwitcherResponder::VovSwitcherResponder(std::string productName, std::size_t outputs)
    : productName_(std::move(productName))
    , video_(outputs, 1)
    , audio_(outputs, 1)
{
    for (const auto& setting : settingLimits())
        tables_[setting.first] = Table(outputs, setting.first == "BM" || setting.first == "ZM" ? 1 : 0);
}

VovSwitcherResponder::Answer VovSwitcherResponder::answer(const std::string& line)
{
    const std::size_t comma = line.find(',');
    const std::string command = line.substr(0, comma);
    Fields fields;
    // For "@SSW,3,2" the commas at 4 and 6 give the fields "3" and "2". A trailing comma gives an
    // empty field, and a line without a comma gives none.
    for (std::size_t start = comma; start != std::string::npos;) {
        const std::size_t next = line.find(',', start + 1);
        fields.push_back(line.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1));
        start = next;
    }
    if (!isCommand(command))
        return {std::string(kUnknown) + "\r\n", false};
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string reply = respond(command, fields);
    // An empty reply gets no line end, so the caller has nothing to send.
    return {reply.empty() ? std::string() : reply + "\r\n", false};
}

std::string VovSwitcherResponder::respond(const std::string& command, const Fields& fields)
{
    if (command == "@EXC")
        return std::string();
    if (command == "@GIV")
        return "@GIV," + productName_;
    if (command == "@GSW") {
        std::string line = command;
        for (std::size_t output = 0; output < video_.size(); ++output)
            line += "," + std::to_string(video_[output]) + "," + std::to_string(audio_[output]);
        return line;
    }
    if (command == "@SSW" || command == "@SSV" || command == "@SSA")
        return crosspoint(command, fields);
    if (command == "@GPS")
        return command + "," + std::to_string(preset_);
    // @SPS stores any int as the preset, while @RCM puts one input from 1 to 8 on both video and
    // audio of every output.
    if (command == "@SPS" || command == "@RCM") {
        const std::optional<int> value = fields.size() == 1 ? number(fields[0]) : std::nullopt;
        if (!value)
            return kUnknown;
        if (command == "@SPS") {
            preset_ = *value;
        } else {
            if (*value < 1 || *value > kLastInput)
                return kOutOfRange;
            std::fill(video_.begin(), video_.end(), *value);
            std::fill(audio_.begin(), audio_.end(), *value);
        }
        return joined(command, fields);
    }
    // "@SBM" looks up "BM", and its second character selects write or read; "@XBM" is unknown
    // although the name is found.
    const auto limit = settingLimits().find(command.substr(2));
    if (limit == settingLimits().end() || (command[1] != 'G' && command[1] != 'S'))
        return kUnknown;
    Table& table = tables_[limit->first];
    if (command[1] == 'G')
        return list(command, table);
    return setPerOutput(command, fields, table, limit->second);
}

// "@SSW,input,output": output 0 switches every output.
std::string VovSwitcherResponder::crosspoint(const std::string& command, const Fields& fields)
{
    const std::optional<int> input = fields.size() == 2 ? number(fields[0]) : std::nullopt;
    const std::optional<int> output = fields.size() == 2 ? number(fields[1]) : std::nullopt;
    if (!input || !output)
        return kUnknown;
    // Input 0 is accepted here, unlike in @RCM. Both numbers are checked before the loop, so a
    // refused request changes nothing.
    if (*input < 0 || *input > kLastInput || (*output != 0 && !isOutput(*output)))
        return kOutOfRange;
    for (std::size_t i = 0; i < video_.size(); ++i) {
        if (*output != 0 && static_cast<std::size_t>(*output) != i + 1)
            continue;
        // With "@SSV,3,2" the loop gets here at i = 1 and sets video_[1] to 3, leaving audio
        // alone; @SSA does the reverse and @SSW sets both.
        if (command != "@SSA")
            video_[i] = *input;
        if (command != "@SSV")
            audio_[i] = *input;
    }
    return joined(command, fields);
}

// "@SXX,output,value", or "@SXX,value" for every output.
std::string VovSwitcherResponder::setPerOutput(const std::string& command, const Fields& fields, Table& table,
                                               int last)
{
    if (fields.empty() || fields.size() > 2)
        return kUnknown;
    // The value is the last field in both forms: "@SBM,2,4" sets table[1] to 4, and "@SBM,4"
    // leaves the output at 0 and fills the table. "@SBM,5" is out of range, as BM ends at 4.
    const std::optional<int> value = number(fields.back());
    const std::optional<int> output = fields.size() == 2 ? number(fields[0]) : std::optional<int>(0);
    if (!value || !output)
        return kUnknown;
    if (*value < 0 || *value > last || (*output != 0 && !isOutput(*output)))
        return kOutOfRange;
    if (*output == 0)
        std::fill(table.begin(), table.end(), *value);
    else
        table[static_cast<std::size_t>(*output - 1)] = *value;
    return joined(command, fields);
}

std::string VovSwitcherResponder::list(const std::string& command, const Table& table)
{
    std::string line = command;
    for (const int value : table)
        line += "," + std::to_string(value);
    return line;
}

bool VovSwitcherResponder::isOutput(int output) const
{
    // The test against 1 comes first, so a negative number is not cast to a huge unsigned one.
    return output >= 1 && static_cast<std::size_t>(output) <= video_.size();
}

} // namespace devsim
