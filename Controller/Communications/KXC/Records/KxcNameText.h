#pragma once

#include "Controller/Communications/KXC/Records/KxcNameTextList.h"
#include "Model/BaseJSON.h"

#include <string>
#include <vector>

namespace TRLN_Communications {

// The reply to "system/getNameText": the names the user gave the zones,
// inputs and sound programs.
class KxcNameText : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    // The input's display name, or the id itself when none is listed.
    std::string inputText(const std::string& inputId) const;
    // The sound program's display name, or the id itself.
    std::string soundProgramText(const std::string& programId) const;

    std::vector<KxcNameTextList> zoneList;
    std::vector<KxcNameTextList> inputList;
    std::vector<KxcNameTextList> soundProgramList;
};

} // namespace TRLN_Communications
