#include "Controller/Communications/Discovery/ModelUnitId.h"

#include <array>

namespace TRLN_Communications {

namespace {

struct IndexedModel
{
    const char* name;
    const char* family;
};

// In index order, starting at 1: the two processors of the first matrix
// family, the processor of the second, the input and output expanders and
// the power amplifiers.
constexpr std::array<IndexedModel, 13> kIndexedModels{{
    {"QRV3", "QRV"},
    {"QRV5-D", "QRV"},
    {"QJW7-D", "QJW"},
    {"ZJi8", "QRV"},
    {"ZJo8", "QRV"},
    {"QAP4140", "QRV"},
    {"QAP4280", "QRV"},
    {"QAP4140-D", "QRV"},
    {"QAP4280-D", "QRV"},
    {"QAP8140", "QRV"},
    {"QAP8280", "QRV"},
    {"QAP8140-D", "QRV"},
    {"QAP8280-D", "QRV"},
}};

bool matches(const IndexedModel& model, const std::string& text)
{
    const std::string name = model.name;
    return text == name || text == std::string(model.family) + "-(" + name + ")";
}

} // namespace

int modelIndexFromName(const std::string& modelName)
{
    for (std::size_t i = 0; i < kIndexedModels.size(); ++i) {
        if (matches(kIndexedModels[i], modelName))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::uint32_t packModelUnitId(std::uint32_t unitId, const std::string& modelName)
{
    const int index = modelName.empty() ? 0 : modelIndexFromName(modelName);
    if (index == 0)
        return unitId;
    return (static_cast<std::uint32_t>(index) << 8) | unitId;
}

} // namespace TRLN_Communications
