#pragma once

#include "FuzzInput.h"

#include <string>
#include <vector>

// What the entry points of the DAZ-based devices share: the replies of a
// device that opens normally and the property every command they build
// keeps.
namespace DazLines {

inline std::vector<std::string> openingReplies(const std::string& model)
{
    return {"OK devstatus runmode normal\n", "OK devinfo productname " + model + "\n", "OK scpmode encoding utf8\n",
            "OK scpmode keepalive 10000\n", "OK scpmode valuetype raw\n"};
}

// A command holds whole lines and nothing that ends one early.
inline void requireWholeLines(const std::string& command)
{
    fuzzRequire(command.empty() || command.back() == '\n', "a command ends with a line feed");
    fuzzRequire(command.find('\r') == std::string::npos && command.find('\0') == std::string::npos,
                "a command holds no carriage return or NUL");
}

} // namespace DazLines
