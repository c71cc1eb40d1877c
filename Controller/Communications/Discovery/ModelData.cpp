/*
 * Fills a model row from its parts and judges whether its number can serve for KSDP ids.
 */
#include "Controller/Communications/Discovery/ModelData.h"

#include <utility>

namespace TRLN_Communications {

// The parameters share the members' names, so code added to the body would see the parameters, two
// of them moved from.
ModelData::ModelData(std::string modelName, std::int32_t protocolFamily, std::int32_t modelNoForSynthesizing,
                     std::string searchModelName, std::string checkModelName, bool usesRecalltEx)
    : modelName(std::move(modelName))
    , protocolFamily(protocolFamily)
    , modelNoForSynthesizing(modelNoForSynthesizing)
    , searchModelName(std::move(searchModelName))
    , checkModelName(std::move(checkModelName))
    , usesRecalltEx(usesRecalltEx)
{
}

ModelData::~ModelData() = default;

bool ModelData::hasKsdpModelNumber() const
{
    // Only these two values mean "none"; another negative number, such as -2, counts as present.
    return modelNoForSynthesizing != 0 && modelNoForSynthesizing != -1;
}

} // namespace TRLN_Communications
