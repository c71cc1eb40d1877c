#pragma once

#include "Export/RemoteControl/FCIndexMember.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QZTExport {

// A named group of items of a free-configuration list.
class FCParamCategory
{
public:
    explicit FCParamCategory(std::string name) : name(std::move(name)) {}
    virtual ~FCParamCategory() = default;

    // Appends a member.
    void addMember(std::int32_t index, const std::string& memberName) { members.emplace_back(index, memberName); }
    std::string getName() const { return name; }

    std::vector<FCIndexMember> members;
    std::string name;
};

} // namespace QZTExport
