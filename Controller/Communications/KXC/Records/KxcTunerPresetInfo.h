#pragma once

#include "Controller/Communications/KXC/Records/KxcTunerPresetInfoItem.h"
#include "Model/BaseJSON.h"

#include <vector>

namespace TRLN_Communications {

// The reply to "tuner/getPresetInfo?band=...": the presets of one band (or
// of all bands, with the common scheme).
class KxcTunerPresetInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcTunerPresetInfo& other) const { return items == other.items; }
    bool operator!=(const KxcTunerPresetInfo& other) const { return !(*this == other); }

    // The presets that are objects, each with its place.
    std::vector<KxcTunerPresetInfoItem> items;
    bool updated = false;

private:
    std::int32_t listed_ = 0; // the elements of "preset_info" read so far
};

} // namespace TRLN_Communications
