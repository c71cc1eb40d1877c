#pragma once

#include "Controller/Communications/Device/KeyEffect.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TRLN_Communications {

// The command formats of the QRV card player, by key address, and what
// each command does: the list and state reads ask the player, every other
// command moves the list, sets the play mode or plays something. Built
// once, on first use, and only read afterwards.
class QRVTable
{
public:
    using Arguments = std::array<std::string, 4>;

    // The format of the key; empty for a key that is not in the table.
    static std::string_view format(std::string_view key);
    // What the key's command does; none for a key that is not in the table.
    static std::optional<KeyEffect> effect(std::string_view key);
    // Every key of the table with what its command does, in key order.
    static std::vector<TableKey> keys();
    // The format with each "%s" replaced, in order, by the next argument
    // as plain text (empty once the four are used up). Nothing else in the
    // format has a meaning.
    static std::string fill(std::string_view format, const Arguments& arguments);
};

} // namespace TRLN_Communications
