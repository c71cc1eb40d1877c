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

    std::vector<KxcTunerPresetInfoItem> items;
    bool updated = false;
};

} // namespace TRLN_Communications
