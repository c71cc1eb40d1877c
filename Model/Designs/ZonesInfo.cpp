/*
 * Builds the list's schema once, naming its record element "Zone".
 */
#include "Model/Designs/ZonesInfo.h"

const XmlSchema<ZonesInfo>& ZonesInfo::schema()
{
    static const XmlSchema<ZonesInfo> schema = makeSchema("Zone");
    return schema;
}
