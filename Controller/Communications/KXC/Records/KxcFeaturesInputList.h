#pragma once

#include "Model/BaseJSON.h"

#include <string>

namespace TRLN_Communications {

// One input of the receiver ("system" "input_list"): its id and the kind of
// play information it shows ("cd", "tuner", "netusb", "none").
class KxcFeaturesInputList : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    std::string id;
    std::string playInfoType;
};

} // namespace TRLN_Communications
