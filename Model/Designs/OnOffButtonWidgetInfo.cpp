/*
 * Lays out an on/off button's XML, with the shared button items ahead of the confirmation, value
 * lists and switching mode.
 */
#include "Model/Designs/OnOffButtonWidgetInfo.h"

#include "Model/Enumerations.h"

const XmlSchema<OnOffButtonWidgetInfo>& OnOffButtonWidgetInfo::schema()
{
    using S = XmlSchema<OnOffButtonWidgetInfo>;
    using D = OnOffButtonWidgetInfo;
    // Both lists are fixed arrays of 16 texts, so OnValue[3] and OffValue[3] form the pair for
    // parameter 3. A change to the base button schema also reaches this one through include().
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("ReadOnly", S::Attribute, &D::ReadOnly)
                                .boolean("Confirmation", S::Attribute, &D::Confirmation)
                                .text("ConfirmationText", S::Element, &D::ConfirmationText)
                                .valueList("OnValue", S::Element, &D::OnValue)
                                .valueList("OffValue", S::Element, &D::OffValue)
                                .enumeration("SwitchingMode", S::Element, &D::SwitchingMode,
                                             switchingModeFromString, switchingModeToString);
    return schema;
}
