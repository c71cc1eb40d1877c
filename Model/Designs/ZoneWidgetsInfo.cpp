/*
 * Builds the list's schema once, naming its record element "ZoneWidget".
 */
#include "Model/Designs/ZoneWidgetsInfo.h"

const XmlSchema<ZoneWidgetsInfo>& ZoneWidgetsInfo::schema()
{
    static const XmlSchema<ZoneWidgetsInfo> schema = makeSchema("ZoneWidget");
    return schema;
}
