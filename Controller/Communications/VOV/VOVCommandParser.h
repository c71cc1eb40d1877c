#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// Reads one reply line of a video switcher: "@" and a three-letter command
// in capitals, a comma, comma-separated arguments and a line end. Within
// the line a backslash takes the next character literally and double
// quotes group an argument (its commas stay in it). Only the first line of
// the text counts. A device makes one parser per line and drops it after.
class VOVCommandParser
{
public:
    enum CommandType {
        None = 0,
        Error = 1,           // @ERR
        SetSwitch = 2,       // @SSW
        GetSwitch = 3,       // @GSW
        SetSwitchVideo = 4,  // @SSV
        SetSwitchAudio = 5,  // @SSA
        RecallMemory = 6,    // @RCM
        Exception = 7,       // @EXC
        GetIdentity = 8,     // @GIV
        GetDisplay = 9,      // @GDS
        SetDisplay = 10,     // @SDS
        GetFreeze = 11,      // @GFZ
        SetFreeze = 12,      // @SFZ
        GetBlankMode = 13,   // @GBM
        SetBlankMode = 14,   // @SBM
        GetPreset = 15,      // @GPS
        SetPreset = 16,      // @SPS
        GetPicture = 17,     // @GPI
        SetPicture = 18,     // @SPI
        GetKey = 19,         // @GSK
        SetKey = 20,         // @SSK
        GetZoomMode = 21,    // @GZM
        SetZoomMode = 22,    // @SZM
    };

    // True when the text begins with a well-formed line of a known command.
    bool analyse(const char* line);

    // values[i], or null when there is no such value.
    const char* valueAt(std::size_t i) const;

    // A decimal number, as the switcher's values are read: optional sign and
    // digits; a text that is not a number (or does not fit) reads as 0.
    static std::int32_t number(const std::string& text);

    int type = None;
    // The command token with its at sign; for the switch replies the
    // command, the input and the output joined by commas (@SSW,3,2).
    std::string command;
    std::string first;  // switch replies: the input
    std::string second; // switch replies: the output
    std::vector<std::string> values;
    // Every token of the line, the command first.
    std::vector<std::string> arguments;
};

} // namespace TRLN_Communications
