#pragma once

#include "Controller/Communications/Device/KeyEffect.h"

#include <string>
#include <vector>

namespace TRLN_Communications {

// The commands of a video switcher's addresses ("@SSW,2,1" is the command
// "@SSW" and its fields) and what each does: a "@G..." command asks; a
// crosspoint, display, freeze, blank, picture, key or zoom command sets
// that value, and the get command that reads it back where the switcher
// has one ("@SSW" is read with "@GSW"); a memory recall and an exception
// key act. A command the table does not hold is an action.
class VOVCommandTable
{
public:
    // What a request of the command does.
    static KeyEffect effect(const std::string& command);
    // The get command that asks for the value a command sets; empty when
    // there is none.
    static std::string getCommand(const std::string& command);
    // Every command of the table with what it does, in command order.
    static std::vector<TableKey> keys();
};

} // namespace TRLN_Communications
