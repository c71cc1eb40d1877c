#pragma once

#include "Model/Designs/ZoneRangeInfo.h"
#include "Model/Designs/ZoneRecordList.h"

#include <cstdint>
#include <memory>
#include <vector>

// The zone ranges of an indicator (the conditions of its zones), in order.
class ZoneRangesInfo : public ZoneRecordList<ZoneRangesInfo, ZoneRangeInfo, &ZoneRangeInfo::ZoneRangeId>
{
public:
    // The first range with the id, or null; the list keeps ownership.
    ZoneRangeInfo* findZoneRange(std::int32_t id) const { return find(id); }
    // Takes the range into the list under the id (see ZoneRecordList::set).
    void setZoneRangeInfo(std::unique_ptr<ZoneRangeInfo> range, std::int32_t id) { set(std::move(range), id); }
    std::vector<std::int32_t> getZoneRangeIds() const { return ids(); }

    static const XmlSchema<ZoneRangesInfo>& schema();
};
