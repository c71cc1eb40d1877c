/*
 * Combines the outline items with contentItems() instead of including a complete image schema,
 * which leaves Effect free to come last.
 */
#include "Model/Designs/ShapeWidgetInfo.h"

#include "Model/Enumerations.h"

const XmlSchema<ShapeWidgetInfo>& ShapeWidgetInfo::schema()
{
    using S = XmlSchema<ShapeWidgetInfo>;
    static const S schema =
        S()
            .include(OutlinedDesign::schema())
            .include(contentItems())
            .enumeration("Effect", S::Element, &ShapeWidgetInfo::Effect, effectFromString, effectToString);
    return schema;
}
