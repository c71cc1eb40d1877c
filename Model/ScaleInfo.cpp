/*
 * Ties the scale's fields to their XML names, and gives its two enumeration fields as text through
 * the same functions that the schema is handed.
 */
#include "Model/ScaleInfo.h"

#include "Model/Enumerations.h"

std::string ScaleInfo::getPosition() const
{
    return scalePositionToString(Position);
}

std::string ScaleInfo::getType() const
{
    return qztScaleTypeToString(Type);
}

const XmlSchema<ScaleInfo>& ScaleInfo::schema()
{
    using S = XmlSchema<ScaleInfo>;
    // Built once, on the first call. Position and Type stay plain numbers in the record; the
    // function pairs translate them from and to their texts.
    static const S schema =
        S()
            .enumeration("Position", S::Element, &ScaleInfo::Position, scalePositionFromString, scalePositionToString)
            .integer("Width", S::Attribute, &ScaleInfo::Width)
            .object("Color", &ScaleInfo::Color)
            .boolean("ValueVisible", S::Attribute, &ScaleInfo::ValueVisible)
            .text("ValueFont", S::Element, &ScaleInfo::ValueFont)
            .object("ValueColor", &ScaleInfo::ValueColor)
            .object("Image", &ScaleInfo::Image)
            .enumeration("Type", S::Element, &ScaleInfo::Type, qztScaleTypeFromString, qztScaleTypeToString);
    return schema;
}
