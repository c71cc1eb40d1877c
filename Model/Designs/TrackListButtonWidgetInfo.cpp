/*
 * Extends the base button's XML with a confirmation switch and text; SourceAndPGMButtonWidgetInfo
 * includes the resulting schema as it stands.
 */
#include "Model/Designs/TrackListButtonWidgetInfo.h"

const XmlSchema<TrackListButtonWidgetInfo>& TrackListButtonWidgetInfo::schema()
{
    using S = XmlSchema<TrackListButtonWidgetInfo>;
    static const S schema = S()
                                .include(BaseButtonWidgetInfo::schema())
                                .boolean("Confirmation", S::Attribute, &TrackListButtonWidgetInfo::Confirmation)
                                .text("ConfirmationText", S::Element, &TrackListButtonWidgetInfo::ConfirmationText);
    return schema;
}
