#pragma once

#include "Controller/Communications/KXC/Records/KxcFeaturesInputList.h"
#include "Model/BaseJSON.h"

#include <cstdint>
#include <vector>

namespace TRLN_Communications {

// The "system" object of the features: the receiver's inputs and zone count.
class KxcFeaturesSystem : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    std::vector<KxcFeaturesInputList> inputList;
    std::int32_t zoneNum = 0;
};

} // namespace TRLN_Communications
