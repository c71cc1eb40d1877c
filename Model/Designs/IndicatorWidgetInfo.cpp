/*
 * Resolves an indicator's zones to their conditions and looks in two steps: the zone id finds the
 * zone, and the first id that zone lists finds the record. The image list is built on the same
 * lookup, and the item table stores the three lists side by side.
 */
#include "Model/Designs/IndicatorWidgetInfo.h"

const ZoneInfo* IndicatorWidgetInfo::findZone(std::int32_t zoneId) const
{
    return Zones ? Zones->findZone(zoneId) : nullptr;
}

ZoneRangeInfo* IndicatorWidgetInfo::findZoneRangeOfZone(std::int32_t zoneId) const
{
    const ZoneInfo* zone = findZone(zoneId);
    // The emptiness test must come before front(), which is undefined on an empty list.
    if (!zone || zone->ZoneRanges.empty() || !ZoneRanges)
        return nullptr;
    return ZoneRanges->findZoneRange(zone->ZoneRanges.front());
}

ZoneWidgetInfo* IndicatorWidgetInfo::findZoneWidgetOfZone(std::int32_t zoneId) const
{
    const ZoneInfo* zone = findZone(zoneId);
    if (!zone || zone->ZoneWidgets.empty() || !ZoneWidgets)
        return nullptr;
    return ZoneWidgets->findZoneWidget(zone->ZoneWidgets.front());
}

std::vector<ImageInfoRef*> IndicatorWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // If zones 0 and 1 both name the same look first, its image appears twice in the result, so
    // callers must accept duplicates.
    for (std::int32_t zoneId : {0, 1}) {
        const ZoneWidgetInfo* widget = findZoneWidgetOfZone(zoneId);
        if (widget && widget->Background && widget->Background->Image)
            images.push_back(widget->Background->Image.get());
    }
    return images;
}

const XmlSchema<IndicatorWidgetInfo>& IndicatorWidgetInfo::schema()
{
    // No attributes are listed, so every attribute of the Design element is
    // ignored. A repeated list element replaces the list read before it.
    using S = XmlSchema<IndicatorWidgetInfo>;
    static const S schema = S()
                                .object("Zones", &IndicatorWidgetInfo::Zones)
                                .object("ZoneWidgets", &IndicatorWidgetInfo::ZoneWidgets)
                                .object("ZoneRanges", &IndicatorWidgetInfo::ZoneRanges);
    return schema;
}
