/*
 * Builds the list's schema once, naming its record element "ZoneRange".
 */
#include "Model/Designs/ZoneRangesInfo.h"

const XmlSchema<ZoneRangesInfo>& ZoneRangesInfo::schema()
{
    static const XmlSchema<ZoneRangesInfo> schema = makeSchema("ZoneRange");
    return schema;
}
