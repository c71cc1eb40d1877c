#pragma once

#include "Export/RemoteControl/FCIndexMember.h"

#include <vector>

namespace QZTExport {

// The presets of a free configuration: numbers 1 to 50, named "Preset 1"
// to "Preset 50".
class FCPresets
{
public:
    FCPresets()
    {
        for (std::int32_t index = 1; index <= 50; ++index)
            members.emplace_back(index, "Preset " + std::to_string(index));
    }
    virtual ~FCPresets() = default;

    std::vector<FCIndexMember> members;
};

} // namespace QZTExport
