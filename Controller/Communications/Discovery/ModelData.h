#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// One row of the model table that the controller core builds from the device
// specifications and hands to the device manager, which copies it into each
// KSDP device finder.
class ModelData
{
public:
    ModelData() = default;
    ModelData(std::string modelName, std::int32_t protocolFamily, std::int32_t modelNoForSynthesizing,
              std::string searchModelName, std::string checkModelName, bool usesRecalltEx);
    ModelData(const ModelData&) = default;
    ModelData& operator=(const ModelData&) = default;
    virtual ~ModelData();

    // Whether KSDP answers of this model can be given a device id.
    bool hasKsdpModelNumber() const;

    std::string modelName;
    // The family number 0..17 that chooses the device class; -1 for none.
    std::int32_t protocolFamily = -1;
    // The high part of the model's KSDP device ids; 0 or -1: the model has none.
    std::int32_t modelNoForSynthesizing = 0;
    std::string searchModelName;
    std::string checkModelName;
    // Some node of the model uses text scene recall.
    bool usesRecalltEx = false;
};

} // namespace TRLN_Communications
