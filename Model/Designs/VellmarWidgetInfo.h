#pragma once

#include "Model/Designs/SystemMonitorWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

// The design of a tile. It holds, reads and writes exactly what the system
// monitor's design does; only the widget type differs.
class VellmarWidgetInfo : public DesignRecord<VellmarWidgetInfo, SystemMonitorWidgetInfo, WIDGETTYPE_VELLMAR>
{
public:
    static const XmlSchema<VellmarWidgetInfo>& schema();
};
