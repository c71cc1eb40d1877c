#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// Device ids of the devices that SDP discovery reports with a bare 8-bit unit
// id. Thirteen models carry a model index (1..13) in bits 8..15 of the id so
// that two devices of different models with the same unit id stay apart.

// The model index of a model name, 1..13; 0 for every other text. A model
// matches by its plain name ("QRV3") or by its qualified name: the family it
// belongs to or is used with, a hyphen and the name in parentheses
// ("QRV-(QRV3)"). Case-sensitive.
int modelIndexFromName(const std::string& modelName);

// (model index << 8) | unitId when the model has an index; unitId unchanged
// when the name is empty or has no index.
std::uint32_t packModelUnitId(std::uint32_t unitId, const std::string& modelName);

} // namespace TRLN_Communications
