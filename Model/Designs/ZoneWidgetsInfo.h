#pragma once

#include "Model/Designs/ZoneRecordList.h"
#include "Model/Designs/ZoneWidgetInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

// The zone widgets of an indicator (the looks of its zones), in order.
class ZoneWidgetsInfo : public ZoneRecordList<ZoneWidgetsInfo, ZoneWidgetInfo, &ZoneWidgetInfo::ZoneWidgetId>
{
public:
    // The first widget with the id, or null; the list keeps ownership.
    ZoneWidgetInfo* findZoneWidget(std::int32_t id) const { return find(id); }
    // Takes the widget into the list under the id (see ZoneRecordList::set).
    void setZoneWidgetInfo(std::unique_ptr<ZoneWidgetInfo> widget, std::int32_t id) { set(std::move(widget), id); }
    std::vector<std::int32_t> getZoneWidgetIds() const { return ids(); }

    static const XmlSchema<ZoneWidgetsInfo>& schema();
};
