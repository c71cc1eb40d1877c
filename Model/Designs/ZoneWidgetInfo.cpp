/*
 * Describes how a zone widget is read from and written to XML, and gives its enumerated fields as
 * text. Geometry goes into attributes, enumerations and the point text go into elements, and the
 * four nested records are added as objects. The getters and the schema use the same toString
 * functions, so both give the same text for a number.
 */
#include "Model/Designs/ZoneWidgetInfo.h"

#include "Model/Enumerations.h"

std::string ZoneWidgetInfo::getShapeType() const
{
    return shapeToString(ShapeType);
}

std::string ZoneWidgetInfo::getGradation() const
{
    return gradientToString(Gradation);
}

std::string ZoneWidgetInfo::getEffect() const
{
    return effectToString(Effect);
}

const XmlSchema<ZoneWidgetInfo>& ZoneWidgetInfo::schema()
{
    using S = XmlSchema<ZoneWidgetInfo>;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const S schema =
        S()
            .integer("ZoneWidgetId", S::Attribute, &ZoneWidgetInfo::ZoneWidgetId)
            .integer("Height", S::Attribute, &ZoneWidgetInfo::Height)
            .integer("Width", S::Attribute, &ZoneWidgetInfo::Width)
            .integer("Top", S::Attribute, &ZoneWidgetInfo::Top)
            .integer("Left", S::Attribute, &ZoneWidgetInfo::Left)
            .integer("ZOrder", S::Attribute, &ZoneWidgetInfo::ZOrder)
            .integer("CornerRadius", S::Attribute, &ZoneWidgetInfo::CornerRadius)
            .enumeration("ShapeType", S::Element, &ZoneWidgetInfo::ShapeType, shapeFromString, shapeToString)
            .text("ShapePolygonPoints", S::Element, &ZoneWidgetInfo::ShapePolygonPoints)
            .enumeration("Gradation", S::Element, &ZoneWidgetInfo::Gradation, gradientFromString, gradientToString)
            .enumeration("Effect", S::Element, &ZoneWidgetInfo::Effect, effectFromString, effectToString)
            .object("Border", &ZoneWidgetInfo::Border)
            .object("Background", &ZoneWidgetInfo::Background)
            .object("Text", &ZoneWidgetInfo::Text)
            .object("Label", &ZoneWidgetInfo::Label);
    return schema;
}
