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

    std::vector<KxcNetusbPresetInfoItem> items;
    bool updated = false;
};

} // namespace TRLN_Communications
