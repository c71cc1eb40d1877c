/*
 * Names the dial's enumerated settings, supplies the starting texts of its value range and lists
 * the items of its stored form. It includes no outline table, so border and gradation are listed
 * here directly. Getters and item table use the same number-to-name functions, which keeps their
 * names in step.
 */
#include "Model/Designs/DialWidgetInfo.h"

#include "Model/Enumerations.h"

// Runs as the member initialiser of BaseValue, so a change here alters the starting text of each
// new dial.
std::string DialWidgetInfo::defaultBaseValue()
{
    return std::string();
}

std::string DialWidgetInfo::defaultLowerBoundValue()
{
    return std::string();
}

std::string DialWidgetInfo::defaultUpperBoundValue()
{
    return std::string();
}

std::string DialWidgetInfo::getDialType() const
{
    // The field holds a number, not the name: a new dial has 2, so the name of type C comes back.
    return dialTypeToString(DialType);
}

std::string DialWidgetInfo::getGradation() const
{
    return gradientToString(Gradation);
}

std::string DialWidgetInfo::getGripShape() const
{
    return gripShapeToString(GripShape);
}

const XmlSchema<DialWidgetInfo>& DialWidgetInfo::schema()
{
    using S = XmlSchema<DialWidgetInfo>;
    using T = DialWidgetInfo;
    // The value and its bounds are listed as texts, while angles and grip size are integers.
    static const S schema =
        S()
            .enumeration("DialType", S::Element, &T::DialType, dialTypeFromString, dialTypeToString)
            .boolean("ReadOnly", S::Attribute, &T::ReadOnly)
            .object("Border", &T::Border)
            .text("BaseValue", S::Element, &T::BaseValue)
            .text("LowerBoundValue", S::Element, &T::LowerBoundValue)
            .text("UpperBoundValue", S::Element, &T::UpperBoundValue)
            .integer("StartAngle", S::Attribute, &T::StartAngle)
            .integer("EndAngle", S::Attribute, &T::EndAngle)
            .enumeration("Gradation", S::Element, &T::Gradation, gradientFromString, gradientToString)
            .object("KnobColor", &T::KnobColor)
            .enumeration("GripShape", S::Element, &T::GripShape, gripShapeFromString, gripShapeToString)
            .integer("GripSize", S::Attribute, &T::GripSize)
            .object("GripColor", &T::GripColor)
            .object("BandOnColor", &T::BandOnColor)
            .object("BandOffColor", &T::BandOffColor);
    return schema;
}
