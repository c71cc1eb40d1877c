#pragma once

#include "Model/BaseJSON.h"

#include <string>

namespace TRLN_Communications {

// The tuner's preset scheme: "common" when all bands share one preset list.
class KxcFeaturesTunerPreset : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    std::string type;
};

} // namespace TRLN_Communications
