/*
 * Maps the on and off texts of a button to XML and gives its direction and alignments as text. The
 * alignment converters are the ones WidgetLabelInfo uses, so a change to their spelling affects
 * captions as well as buttons.
 */
#include "Model/WidgetTextInfo.h"

#include "Model/Enumerations.h"

std::string WidgetTextInfo::getDirection() const
{
    return directionToString(Direction);
}

std::string WidgetTextInfo::getVerticalAlignment() const
{
    return vAlignmentToString(VerticalAlignment);
}

std::string WidgetTextInfo::getHorizontalAlignment() const
{
    return hAlignmentToString(HorizontalAlignment);
}

const XmlSchema<WidgetTextInfo>& WidgetTextInfo::schema()
{
    using S = XmlSchema<WidgetTextInfo>;
    // Built once, on the first call. Each enumeration is registered with its converter pair, from
    // text and to text, which have to stay inverse to each other or a saved value would read back
    // as another one.
    static const S schema =
        S()
            .text("FontDescription", S::Element, &WidgetTextInfo::FontDescription)
            .boolean("OffTextVisible", S::Attribute, &WidgetTextInfo::OffTextVisible)
            .text("OffText", S::Element, &WidgetTextInfo::OffText)
            .object("OffTextColor", &WidgetTextInfo::OffTextColor)
            .boolean("OnTextVisible", S::Attribute, &WidgetTextInfo::OnTextVisible)
            .text("OnText", S::Element, &WidgetTextInfo::OnText)
            .object("OnTextColor", &WidgetTextInfo::OnTextColor)
            .enumeration("VerticalAlignment", S::Element, &WidgetTextInfo::VerticalAlignment, vAlignmentFromString,
                         vAlignmentToString)
            .enumeration("HorizontalAlignment", S::Element, &WidgetTextInfo::HorizontalAlignment,
                         hAlignmentFromString, hAlignmentToString)
            .enumeration("Direction", S::Element, &WidgetTextInfo::Direction, directionFromString,
                         directionToString);
    return schema;
}
