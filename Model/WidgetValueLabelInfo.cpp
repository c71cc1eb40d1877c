/*
 * Builds the value label's schema from the caption's, so both share its entries.
 */
#include "Model/WidgetValueLabelInfo.h"

const XmlSchema<WidgetValueLabelInfo>& WidgetValueLabelInfo::schema()
{
    static const XmlSchema<WidgetValueLabelInfo> schema =
        XmlSchema<WidgetValueLabelInfo>().include(WidgetLabelInfo::schema());
    return schema;
}
