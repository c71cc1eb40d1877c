#pragma once

#include "Model/Designs/ZoneInfo.h"
#include "Model/Designs/ZoneRecordList.h"

#include <cstdint>
#include <memory>
#include <vector>

// The zones of an indicator (its states), in order.
class ZonesInfo : public ZoneRecordList<ZonesInfo, ZoneInfo, &ZoneInfo::ZoneId>
{
public:
    // The first zone with the id, or null; the list keeps ownership.
    ZoneInfo* findZone(std::int32_t id) const { return find(id); }
    // Takes the zone into the list under the id (see ZoneRecordList::set).
    void setZoneInfo(std::unique_ptr<ZoneInfo> zone, std::int32_t id) { set(std::move(zone), id); }
    std::vector<std::int32_t> getZoneIds() const { return ids(); }

    static const XmlSchema<ZonesInfo>& schema();
};
