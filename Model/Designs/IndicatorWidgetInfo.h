#pragma once

#include "Model/Designs/ZoneRangesInfo.h"
#include "Model/Designs/ZoneWidgetsInfo.h"
#include "Model/Designs/ZonesInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/WidgetDesign.h"

#include <cstdint>
#include <vector>

// The design of an indicator widget: the zones (states) it can show, and
// apart from them the zone ranges (conditions) and zone widgets (looks) that
// the zones name by id.
class IndicatorWidgetInfo : public DesignRecord<IndicatorWidgetInfo, WidgetDesign, WIDGETTYPE_INDICATOR>
{
public:
    Owned<ZonesInfo> Zones = makeOwned<ZonesInfo>();
    Owned<ZoneRangesInfo> ZoneRanges = makeOwned<ZoneRangesInfo>();
    Owned<ZoneWidgetsInfo> ZoneWidgets = makeOwned<ZoneWidgetsInfo>();

    // The range (widget) named first by the zone with the id, or null when
    // the zone is absent, names none, or its first id has no record. Further
    // ids of the zone are not consulted. The indicator keeps ownership.
    ZoneRangeInfo* findZoneRangeOfZone(std::int32_t zoneId) const;
    ZoneWidgetInfo* findZoneWidgetOfZone(std::int32_t zoneId) const;

    // The background images of the looks of zones 0 and 1 (each the first
    // zone widget its zone names), in that order; the looks of other zones
    // are not included, and an absent zone or look is skipped. Detaching a
    // settings image resets these references only.
    std::vector<ImageInfoRef*> imageReferences() const override;

    static const XmlSchema<IndicatorWidgetInfo>& schema();

private:
    const ZoneInfo* findZone(std::int32_t zoneId) const;
};
