/*
 * Adds a confirmation flag, listed as an attribute, and its text, listed as a child element, to
 * the shared button items. The table is built once and then reused.
 */
#include "Model/Designs/ContactListButtonWidgetInfo.h"

const XmlSchema<ContactListButtonWidgetInfo>& ContactListButtonWidgetInfo::schema()
{
    using S = XmlSchema<ContactListButtonWidgetInfo>;
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("Confirmation", S::Attribute, &ContactListButtonWidgetInfo::Confirmation)
                                .text("ConfirmationText", S::Element, &ContactListButtonWidgetInfo::ConfirmationText);
    return schema;
}
