/*
 * Extends the shared button items with a confirmation flag and text. The contact-list design lists
 * the same two separately, so changing one leaves the other alone.
 */
#include "Model/Designs/DialerButtonWidgetInfo.h"

const XmlSchema<DialerButtonWidgetInfo>& DialerButtonWidgetInfo::schema()
{
    using S = XmlSchema<DialerButtonWidgetInfo>;
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("Confirmation", S::Attribute, &DialerButtonWidgetInfo::Confirmation)
                                .text("ConfirmationText", S::Element, &DialerButtonWidgetInfo::ConfirmationText);
    return schema;
}
