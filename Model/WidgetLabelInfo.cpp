/*
 * Maps a label's fields to XML through one schema and turns its numeric placement fields into
 * text. The getters call the same to-string functions that the schema registers, so a getter and
 * the XML mapping share one spelling per value.
 */
#include "Model/WidgetLabelInfo.h"

#include "Model/Enumerations.h"

std::string WidgetLabelInfo::getPosition() const
{
    return labelPositionToString(Position);
}

std::string WidgetLabelInfo::getVerticalAlignment() const
{
    return vAlignmentToString(VerticalAlignment);
}

std::string WidgetLabelInfo::getHorizontalAlignment() const
{
    return hAlignmentToString(HorizontalAlignment);
}

const XmlSchema<WidgetLabelInfo>& WidgetLabelInfo::schema()
{
    using S = XmlSchema<WidgetLabelInfo>;
    // Built on the first call and shared by reference afterwards. WidgetValueLabelInfo::schema()
    // includes this table, so an entry added here reaches value labels too. Visible and Margin are
    // registered as attributes, while the texts and enumerations are elements.
    static const S schema = S()
                                .boolean("Visible", S::Attribute, &WidgetLabelInfo::Visible)
                                .text("Text", S::Element, &WidgetLabelInfo::Text)
                                .text("FontDescription", S::Element, &WidgetLabelInfo::FontDescription)
                                .object("TextColor", &WidgetLabelInfo::TextColor)
                                .enumeration("Position", S::Element, &WidgetLabelInfo::Position,
                                             labelPositionFromString, labelPositionToString)
                                .integer("Margin", S::Attribute, &WidgetLabelInfo::Margin)
                                .enumeration("VerticalAlignment", S::Element, &WidgetLabelInfo::VerticalAlignment,
                                             vAlignmentFromString, vAlignmentToString)
                                .enumeration("HorizontalAlignment", S::Element,
                                             &WidgetLabelInfo::HorizontalAlignment, hAlignmentFromString,
                                             hAlignmentToString);
    return schema;
}
