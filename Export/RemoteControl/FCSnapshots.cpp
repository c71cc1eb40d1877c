/*
 * Translates between a snapshot's number and its zero-based position in the order of adding, with
 * -1 standing for no snapshot.
 */
#include "Export/RemoteControl/FCSnapshots.h"

#include <algorithm>

namespace QZTExport {

std::string FCSnapshots::memberPath(std::int32_t index) const
{
    if (index == -1)
        return std::string();
    const auto found = std::find_if(members.begin(), members.end(),
                                    [index](const FCIndexMember& member) { return member.index == index; });
    // The first member gives "0", so an empty text always means not found.
    return found == members.end() ? std::string() : std::to_string(found - members.begin());
}

std::int32_t FCSnapshots::indexAt(std::size_t position) const
{
    return position < members.size() ? members[position].index : -1;
}

} // namespace QZTExport
