/*
 * Lays out a recall button's XML and gives its indicator mode as text.
 */
#include "Model/Designs/RecallButtonWidgetInfo.h"

#include "Model/Enumerations.h"

std::string RecallButtonWidgetInfo::getIndicatorMode() const
{
    return indicatorModeToString(IndicatorMode);
}

const XmlSchema<RecallButtonWidgetInfo>& RecallButtonWidgetInfo::schema()
{
    using S = XmlSchema<RecallButtonWidgetInfo>;
    using D = RecallButtonWidgetInfo;
    // The base button items go first, then the ones added here. IndicatorMode is converted by the
    // same function that getIndicatorMode() calls, so the getter matches the stored text.
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("Confirmation", S::Attribute, &D::Confirmation)
                                .text("ConfirmationText", S::Element, &D::ConfirmationText)
                                .enumeration("IndicatorMode", S::Element, &D::IndicatorMode,
                                             indicatorModeFromString, indicatorModeToString);
    return schema;
}
