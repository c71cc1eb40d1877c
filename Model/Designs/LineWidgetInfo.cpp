/*
 * Maps a line's design to XML, flattening its two nested end points into four integer attributes.
 */
#include "Model/Designs/LineWidgetInfo.h"

#include "Model/Enumerations.h"

namespace {

using S = XmlSchema<LineWidgetInfo>;
using Point = LineWidgetInfo::Point;

// One coordinate of an end point, stored as an integer attribute of its own.
S& coordinate(S& schema, const char* name, Point LineWidgetInfo::*point, std::int32_t Point::*axis)
{
    // The two member pointers are followed in turn: EndPoint with Y reaches line.EndPoint.Y,
    // stored as EndPointY. The lambdas capture by value because the schema keeps them after this
    // call returns. Only the pointer in name is copied, so it must be a string literal or text
    // that lives as long as the schema.
    return schema.add(
        name, S::Attribute,
        [point, axis](LineWidgetInfo& line, const S::Tree& node) {
            (line.*point).*axis = parseIntOrThrow(node.data());
        },
        [name, point, axis](const LineWidgetInfo& line, S::Tree& element) {
            addAttribute(element, name, intToString((line.*point).*axis));
        });
}

S makeSchema()
{
    S schema;
    coordinate(schema, "StartPointX", &LineWidgetInfo::StartPoint, &Point::X);
    coordinate(schema, "StartPointY", &LineWidgetInfo::StartPoint, &Point::Y);
    coordinate(schema, "EndPointX", &LineWidgetInfo::EndPoint, &Point::X);
    coordinate(schema, "EndPointY", &LineWidgetInfo::EndPoint, &Point::Y);
    schema.enumeration("Style", S::Element, &LineWidgetInfo::Style, lineStyleFromString, lineStyleToString)
        .object("Color", &LineWidgetInfo::Color)
        .integer("Width", S::Attribute, &LineWidgetInfo::Width);
    return schema;
}

} // namespace

const XmlSchema<LineWidgetInfo>& LineWidgetInfo::schema()
{
    static const S schema = makeSchema();
    return schema;
}
