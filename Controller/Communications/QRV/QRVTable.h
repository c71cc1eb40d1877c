#pragma once

#include <array>
#include <string>
#include <string_view>

namespace TRLN_Communications {

// The command formats of the QRV card player, by key address. Built once,
// on first use, and only read afterwards.
class QRVTable
{
public:
    using Arguments = std::array<std::string, 4>;

    // The format of the key; empty for a key that is not in the table.
    static std::string_view format(std::string_view key);
    // The format with each "%s" replaced, in order, by the next argument
    // as plain text (empty once the four are used up). Nothing else in the
    // format has a meaning.
    static std::string fill(std::string_view format, const Arguments& arguments);
    // Whether every line of the key's format only asks the player (one of
    // its "AudioPlayerGet..." events); false for a key that is not in the
    // table and for every command that sets, plays or moves something.
    static bool isQuery(std::string_view key);
};

} // namespace TRLN_Communications
