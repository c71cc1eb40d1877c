/*
 * Supplies a level meter's XML layout, the text forms of its enumerated settings and the images it
 * refers to. The settings are held as integers, and the getters use the same conversion functions
 * as the schema, so both yield the same names. The schema is built on first use and then shared by
 * all meters.
 */
#include "Model/Designs/MeterWidgetInfo.h"

#include "Model/Enumerations.h"

std::string MeterWidgetInfo::getGradation() const
{
    return gradientToString(Gradation);
}

std::string MeterWidgetInfo::getColorStyle() const
{
    return colorStyleToString(ColorStyle);
}

std::string MeterWidgetInfo::getDirection() const
{
    return directionToString(Direction);
}

std::string MeterWidgetInfo::getMeterType() const
{
    return meterTypeToString(MeterType);
}

std::string MeterWidgetInfo::getBarBasePoint() const
{
    return barBasePointToString(BarBasePoint);
}

std::vector<ImageInfoRef*> MeterWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // Scale is tested before its Image is reached. A meter lacking either gives an empty list, not
    // a null entry.
    if (Scale && Scale->Image)
        images.push_back(Scale->Image.get());
    return images;
}

const XmlSchema<MeterWidgetInfo>& MeterWidgetInfo::schema()
{
    using S = XmlSchema<MeterWidgetInfo>;
    using T = MeterWidgetInfo;
    // The order of these calls is the order of the items in the written XML, so moving one changes
    // the document.
    static const S schema =
        S()
            .object("Border", &T::Border)
            .boolean("RoundedCorners", S::Attribute, &T::RoundedCorners)
            .enumeration("Gradation", S::Element, &T::Gradation, gradientFromString, gradientToString)
            .enumeration("ColorStyle", S::Element, &T::ColorStyle, colorStyleFromString, colorStyleToString)
            .text("ColorThreshold1", S::Element, &T::ColorThreshold1)
            .text("ColorThreshold2", S::Element, &T::ColorThreshold2)
            .object("On", &T::On)
            .object("Off", &T::Off)
            .enumeration("Direction", S::Element, &T::Direction, directionFromString, directionToString)
            .integer("SlitWidth", S::Attribute, &T::SlitWidth)
            .enumeration("MeterType", S::Element, &T::MeterType, meterTypeFromString, meterTypeToString)
            .enumeration("BarBasePoint", S::Element, &T::BarBasePoint, barBasePointFromString,
                         barBasePointToString)
            .object("Scale", &T::Scale);
    return schema;
}
