/*
 * Describes the common outline items once, as a schema that designs such as ShapeWidgetInfo and
 * ValueWidgetInfo take in with include().
 */
#include "Model/Designs/OutlinedDesign.h"

#include "Model/Enumerations.h"

std::string OutlinedDesign::getShapeType() const
{
    return shapeToString(ShapeType);
}

std::string OutlinedDesign::getGradation() const
{
    return gradientToString(Gradation);
}

const XmlSchema<OutlinedDesign>& OutlinedDesign::schema()
{
    using S = XmlSchema<OutlinedDesign>;
    using T = OutlinedDesign;
    // An item added, removed or moved here changes the XML of each design that includes this
    // schema.
    static const S schema =
        S()
            .enumeration("ShapeType", S::Element, &T::ShapeType, shapeFromString, shapeToString)
            .text("ShapePolygonPoints", S::Element, &T::ShapePolygonPoints)
            .object("Border", &T::Border)
            .integer("CornerRadius", S::Attribute, &T::CornerRadius)
            .enumeration("Gradation", S::Element, &T::Gradation, gradientFromString, gradientToString);
    return schema;
}
