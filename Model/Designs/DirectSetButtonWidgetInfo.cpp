/*
 * Extends the shared button items with the press values, read-only and confirmation settings, and
 * the indicator mode, in a table built on first use.
 */
#include "Model/Designs/DirectSetButtonWidgetInfo.h"

#include "Model/Enumerations.h"

const XmlSchema<DirectSetButtonWidgetInfo>& DirectSetButtonWidgetInfo::schema()
{
    using S = XmlSchema<DirectSetButtonWidgetInfo>;
    using D = DirectSetButtonWidgetInfo;
    // PressValue is bound as one list item over the whole array of 16 texts, whose index ties each
    // value to a parameter, so entries must keep their positions.
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("ReadOnly", S::Attribute, &D::ReadOnly)
                                .boolean("Confirmation", S::Attribute, &D::Confirmation)
                                .text("ConfirmationText", S::Element, &D::ConfirmationText)
                                .valueList("PressValue", S::Element, &D::PressValue)
                                .enumeration("IndicatorMode", S::Element, &D::IndicatorMode,
                                             indicatorModeFromString, indicatorModeToString);
    return schema;
}
