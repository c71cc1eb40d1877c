#pragma once

#include "Controller/Communications/KXC/Records/KxcFeaturesZoneRangeStep.h"
#include "Model/BaseJSON.h"

#include <string>
#include <vector>

namespace TRLN_Communications {

// One zone of the features: its id, the inputs selectable in it (only the
// ids this program knows, in reply order, repeats kept) and its value ranges.
class KxcFeaturesZone : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    // Whether the id is one of the receiver inputs this program knows.
    static bool isKnownInputId(const std::string& id);

    std::string id;
    std::vector<std::string> inputList;
    std::vector<KxcFeaturesZoneRangeStep> rangeSteps;
};

} // namespace TRLN_Communications
