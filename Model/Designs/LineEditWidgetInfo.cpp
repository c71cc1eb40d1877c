/*
 * Describes a line edit's XML by placing ReadOnly ahead of the complete item list of the value
 * display.
 */
#include "Model/Designs/LineEditWidgetInfo.h"

const XmlSchema<LineEditWidgetInfo>& LineEditWidgetInfo::schema()
{
    using S = XmlSchema<LineEditWidgetInfo>;
    static const S schema =
        S().boolean("ReadOnly", S::Attribute, &LineEditWidgetInfo::ReadOnly).include(ValueWidgetInfo::schema());
    return schema;
}
