/*
 * Supplies a value display's XML layout, the text forms of its placement and display settings, and
 * its background image. The settings are held as integers, and the getters convert them with the
 * functions the schema uses. The schema starts with the shared outline items and is itself
 * included by the line edit.
 */
#include "Model/Designs/ValueWidgetInfo.h"

#include "Model/Enumerations.h"

std::string ValueWidgetInfo::getVerticalAlignment() const
{
    return vAlignmentToString(VerticalAlignment);
}

std::string ValueWidgetInfo::getHorizontalAlignment() const
{
    return hAlignmentToString(HorizontalAlignment);
}

std::string ValueWidgetInfo::getDirection() const
{
    return directionToString(Direction);
}

std::string ValueWidgetInfo::getDisplayType() const
{
    return qztWidgetPrmDisplayTypeToString(DisplayType);
}

std::vector<ImageInfoRef*> ValueWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // BackgroundColor holds a whole BackgroundInfo, not only a colour, which is why it can carry
    // an image. If either is absent the list stays empty.
    if (BackgroundColor && BackgroundColor->Image)
        images.push_back(BackgroundColor->Image.get());
    return images;
}

const XmlSchema<ValueWidgetInfo>& ValueWidgetInfo::schema()
{
    using S = XmlSchema<ValueWidgetInfo>;
    using T = ValueWidgetInfo;
    // LineEditWidgetInfo writes these items after its ReadOnly, so a change here alters the XML of
    // line edits as well.
    static const S schema =
        S()
            .include(OutlinedDesign::schema())
            .object("BackgroundColor", &T::BackgroundColor)
            .text("FontDescription", S::Element, &T::FontDescription)
            .boolean("TextVisible", S::Attribute, &T::TextVisible)
            .object("TextColor", &T::TextColor)
            .enumeration("VerticalAlignment", S::Element, &T::VerticalAlignment, vAlignmentFromString,
                         vAlignmentToString)
            .enumeration("HorizontalAlignment", S::Element, &T::HorizontalAlignment, hAlignmentFromString,
                         hAlignmentToString)
            .enumeration("Direction", S::Element, &T::Direction, directionFromString, directionToString)
            .integer("HomePosition", S::Attribute, &T::HomePosition)
            .enumeration("DisplayType", S::Element, &T::DisplayType, qztWidgetPrmDisplayTypeFromString,
                         qztWidgetPrmDisplayTypeToString);
    return schema;
}
