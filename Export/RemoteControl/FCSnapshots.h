#pragma once

#include "Export/RemoteControl/FCIndexMember.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QZTExport {

// The snapshots (and snapshot groups) of a remote-control list.
class FCSnapshots
{
public:
    virtual ~FCSnapshots() = default;

    void addMember(const std::string& memberName, std::int32_t index) { members.emplace_back(index, memberName); }
    // The position of the first member with the number as decimal text; ""
    // for -1 or a number the list lacks.
    std::string memberPath(std::int32_t index) const;
    // The number of the member at the position; -1 beyond the end.
    std::int32_t indexAt(std::size_t position) const;

    std::vector<FCIndexMember> members;
};

} // namespace QZTExport
