/*
 * Ties the fields of a zone's text to their XML names. The visibility flag is an attribute, while
 * the texts and enumerations are elements. The two alignments and the direction are numbers in
 * memory and words in the file, converted by the paired fromString and toString functions.
 */
#include "Model/Designs/ZoneWidgetTextInfo.h"

#include "Model/Enumerations.h"

const XmlSchema<ZoneWidgetTextInfo>& ZoneWidgetTextInfo::schema()
{
    using S = XmlSchema<ZoneWidgetTextInfo>;
    // Assembled on the first call, then shared.
    static const S schema =
        S()
            .text("FontDescription", S::Element, &ZoneWidgetTextInfo::FontDescription)
            .boolean("OnTextVisible", S::Attribute, &ZoneWidgetTextInfo::OnTextVisible)
            .text("OnText", S::Element, &ZoneWidgetTextInfo::OnText)
            .object("OnTextColor", &ZoneWidgetTextInfo::OnTextColor)
            .enumeration("VerticalAlignment", S::Element, &ZoneWidgetTextInfo::VerticalAlignment,
                         vAlignmentFromString, vAlignmentToString)
            .enumeration("HorizontalAlignment", S::Element, &ZoneWidgetTextInfo::HorizontalAlignment,
                         hAlignmentFromString, hAlignmentToString)
            .enumeration("Direction", S::Element, &ZoneWidgetTextInfo::Direction, directionFromString,
                         directionToString);
    return schema;
}
