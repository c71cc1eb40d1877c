#pragma once

#include "Controller/Communications/KXC/Records/KxcNetusbPresetInfoItem.h"
#include "Model/BaseJSON.h"

#include <vector>

namespace TRLN_Communications {

// The reply to "netusb/getPresetInfo": the network favourites.
class KxcNetusbPresetInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcNetusbPresetInfo& other) const { return items == other.items; }
    bool operator!=(const KxcNetusbPresetInfo& other) const { return !(*this == other); }

    // The favourites that are objects, each with its place.
    std::vector<KxcNetusbPresetInfoItem> items;
    bool updated = false;

private:
    std::int32_t listed_ = 0; // the elements of "preset_info" read so far
};

} // namespace TRLN_Communications
