#pragma once

#include "Controller/Communications/KXC/Records/KxcFeaturesTunerPreset.h"
#include "Model/BaseJSON.h"

#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The "tuner" object of the features: the tuner's functions ("am", "fm",
// "dab" ...) and its preset scheme.
class KxcFeaturesTuner : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool hasFunction(const std::string& function) const;

    std::vector<std::string> funcList;
    std::optional<KxcFeaturesTunerPreset> preset;
};

} // namespace TRLN_Communications
