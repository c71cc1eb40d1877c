/*
 * Builds the tile's schema once, out of the system monitor's items alone.
 */
#include "Model/Designs/VellmarWidgetInfo.h"

const XmlSchema<VellmarWidgetInfo>& VellmarWidgetInfo::schema()
{
    static const XmlSchema<VellmarWidgetInfo> schema =
        XmlSchema<VellmarWidgetInfo>().include(SystemMonitorWidgetInfo::schema());
    return schema;
}
