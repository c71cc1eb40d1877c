/*
 * Maps a master style to XML as a single Widgets object.
 */
#include "Model/MasterStyleInfo.h"

const XmlSchema<MasterStyleInfo>& MasterStyleInfo::schema()
{
    using S = XmlSchema<MasterStyleInfo>;
    static const S schema = S().object("Widgets", &MasterStyleInfo::Widgets);
    return schema;
}
