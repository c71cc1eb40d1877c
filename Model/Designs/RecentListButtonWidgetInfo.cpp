/*
 * Extends the base button's XML with a confirmation switch and its text, in a schema built once on
 * first use and then shared.
 */
#include "Model/Designs/RecentListButtonWidgetInfo.h"

const XmlSchema<RecentListButtonWidgetInfo>& RecentListButtonWidgetInfo::schema()
{
    using S = XmlSchema<RecentListButtonWidgetInfo>;
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("Confirmation", S::Attribute, &RecentListButtonWidgetInfo::Confirmation)
                                .text("ConfirmationText", S::Element, &RecentListButtonWidgetInfo::ConfirmationText);
    return schema;
}
