#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>
#include <vector>

// One state of an indicator. It names by id the zone widgets (its looks) and
// the zone ranges (its conditions) of the indicator that belong to it; the
// ids are plain numbers that nothing checks against the indicator's lists.
class ZoneInfo : public SchemaRecord<ZoneInfo>
{
public:
    std::int32_t ZoneId = -1;
    std::vector<std::int32_t> ZoneWidgets;
    std::vector<std::int32_t> ZoneRanges;

    std::vector<std::int32_t> getZoneWidgets() const { return ZoneWidgets; }
    std::vector<std::int32_t> getZoneRanges() const { return ZoneRanges; }

    static const XmlSchema<ZoneInfo>& schema();
};
