#pragma once

// The child processes of a process that were started from one program, read
// from /proc: whether a helper runs, and whether one was left behind.

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ChildProcesses {

struct Child
{
    pid_t pid = 0;
    // The state /proc tells ('R', 'S', 'Z' for one that ended and was not
    // reaped...).
    char state = '?';
};

// The pid, name, state and parent of a process from /proc/PID/stat; false
// when it is gone. The name is the file name the program was started as,
// cut to 15 characters, as the kernel keeps it (zombies keep it too).
inline bool statOf(pid_t pid, std::string& name, char& state, pid_t& parent)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return false;
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    return bool(rest >> state >> parent);
}

// The children of `parent` started from `program` (a path), zombies
// included.
inline std::vector<Child> of(pid_t parent, const std::string& program)
{
    const std::string wanted = std::filesystem::path(program).filename().string().substr(0, 15);
    std::vector<Child> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string number = entry.path().filename().string();
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string name;
        Child child;
        child.pid = pid_t(std::stol(number));
        pid_t itsParent = 0;
        if (statOf(child.pid, name, child.state, itsParent) && itsParent == parent && name == wanted)
            children.push_back(child);
    }
    return children;
}

// Whether the process no longer runs: gone, or ended and not yet reaped.
inline bool ended(pid_t pid)
{
    std::string name;
    char state = '?';
    pid_t parent = 0;
    return !statOf(pid, name, state, parent) || state == 'Z' || state == 'X';
}

} // namespace ChildProcesses
