#pragma once

#include <cstdint>
#include <string>

namespace QZTExport {

// One item of a free-configuration list: its number in the remote-control
// list and its name.
class FCIndexMember
{
public:
    FCIndexMember(std::int32_t index, std::string name) : index(index), name(std::move(name)) {}
    virtual ~FCIndexMember() = default;

    std::int32_t index;
    std::string name;
};

} // namespace QZTExport
