/*
 * Supplies a slider's XML layout, its default bound texts, the text forms of its enumerated
 * settings and the images it refers to. The settings are held as integers and become text through
 * the same functions in the getters and in the schema. The schema is built on first use and shared
 * by all sliders.
 */
#include "Model/Designs/SliderWidgetInfo.h"

#include "Model/Enumerations.h"

// LowerBoundValue is initialised from this call, so another text here would change the starting
// value of each slider built afterwards.
std::string SliderWidgetInfo::defaultLowerBoundValue()
{
    return std::string();
}

std::string SliderWidgetInfo::defaultUpperBoundValue()
{
    return std::string();
}

std::string SliderWidgetInfo::getGradation() const
{
    return gradientToString(Gradation);
}

std::string SliderWidgetInfo::getDirection() const
{
    return directionToString(Direction);
}

std::string SliderWidgetInfo::getKnobStyle() const
{
    return knobStyleToString(KnobStyle);
}

std::string SliderWidgetInfo::getTooltipType() const
{
    return qztPrmTooltipTypeToString(TooltipType);
}

std::vector<ImageInfoRef*> SliderWidgetInfo::imageReferences() const
{
    std::vector<ImageInfoRef*> images;
    // An absent image is skipped, not entered as null, so a position does not identify an image:
    // without a knob image, entry 0 is the scale's.
    if (KnobImage)
        images.push_back(KnobImage.get());
    if (Scale && Scale->Image)
        images.push_back(Scale->Image.get());
    return images;
}

const XmlSchema<SliderWidgetInfo>& SliderWidgetInfo::schema()
{
    using S = XmlSchema<SliderWidgetInfo>;
    using T = SliderWidgetInfo;
    // The bound values are free texts, while QztLowerValue and QztUpperValue are integers of their
    // own, 0 and 100 by default. They are separate items, and setting one pair leaves the other as
    // it was.
    static const S schema =
        S()
            .boolean("ReadOnly", S::Attribute, &T::ReadOnly)
            .object("Border", &T::Border)
            .boolean("RoundedCorners", S::Attribute, &T::RoundedCorners)
            .enumeration("Gradation", S::Element, &T::Gradation, gradientFromString, gradientToString)
            .object("On", &T::On)
            .object("Off", &T::Off)
            .text("LowerBoundValue", S::Element, &T::LowerBoundValue)
            .text("UpperBoundValue", S::Element, &T::UpperBoundValue)
            .enumeration("Direction", S::Element, &T::Direction, directionFromString, directionToString)
            .integer("SlitWidth", S::Attribute, &T::SlitWidth)
            .enumeration("KnobStyle", S::Element, &T::KnobStyle, knobStyleFromString, knobStyleToString)
            .integer("KnobWidth", S::Attribute, &T::KnobWidth)
            .object("KnobImage", &T::KnobImage)
            .object("Scale", &T::Scale)
            .boolean("KnobTooltip", S::Attribute, &T::KnobTooltip)
            .enumeration("TooltipType", S::Element, &T::TooltipType, qztPrmTooltipTypeFromString,
                         qztPrmTooltipTypeToString)
            .integer("HomePosition", S::Attribute, &T::HomePosition)
            .integer("QztLowerValue", S::Attribute, &T::QztLowerValue)
            .integer("QztUpperValue", S::Attribute, &T::QztUpperValue);
    return schema;
}
