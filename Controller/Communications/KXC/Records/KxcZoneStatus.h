#pragma once

#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The reply to "<zone>/getStatus".
class KxcZoneStatus : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcZoneStatus& other) const;
    bool operator!=(const KxcZoneStatus& other) const { return !(*this == other); }

    std::string input;
    std::string soundProgram;
    std::string power;
    std::int32_t volume = 0;
    bool updated = false; // installed and not yet reported
};

} // namespace TRLN_Communications
