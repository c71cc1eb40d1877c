#pragma once

#include "Model/BaseJSON.h"

#include <string>
#include <vector>

namespace TRLN_Communications {

// The reply to "<zone>/getSoundProgramList": the zone's sound program ids.
class KxcSoundProgramList : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcSoundProgramList& other) const { return programs == other.programs; }
    bool operator!=(const KxcSoundProgramList& other) const { return !(*this == other); }

    std::vector<std::string> programs;
    bool updated = false;
};

} // namespace TRLN_Communications
