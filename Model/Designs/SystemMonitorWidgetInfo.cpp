/*
 * Lays out a system monitor's XML: the shared outline items, then font, text colour, alignment,
 * direction and effect.
 */
#include "Model/Designs/SystemMonitorWidgetInfo.h"

#include "Model/Enumerations.h"

const XmlSchema<SystemMonitorWidgetInfo>& SystemMonitorWidgetInfo::schema()
{
    using S = XmlSchema<SystemMonitorWidgetInfo>;
    using T = SystemMonitorWidgetInfo;
    // Each enumeration is an integer in memory and a name in the XML, so it needs a pair of
    // conversion functions that belong to the same table.
    static const S schema =
        S()
            .include(OutlinedDesign::schema())
            .text("FontDescription", S::Element, &T::FontDescription)
            .object("TextColor", &T::TextColor)
            .enumeration("VerticalAlignment", S::Element, &T::VerticalAlignment, vAlignmentFromString,
                         vAlignmentToString)
            .enumeration("HorizontalAlignment", S::Element, &T::HorizontalAlignment, hAlignmentFromString,
                         hAlignmentToString)
            .enumeration("Direction", S::Element, &T::Direction, directionFromString, directionToString)
            .enumeration("Effect", S::Element, &T::Effect, effectFromString, effectToString);
    return schema;
}
