/*
 * Takes over the track-list button's items unchanged, so an edit to that schema changes this
 * button too.
 */
#include "Model/Designs/SourceAndPGMButtonWidgetInfo.h"

const XmlSchema<SourceAndPGMButtonWidgetInfo>& SourceAndPGMButtonWidgetInfo::schema()
{
    static const XmlSchema<SourceAndPGMButtonWidgetInfo> schema =
        XmlSchema<SourceAndPGMButtonWidgetInfo>().include(TrackListButtonWidgetInfo::schema());
    return schema;
}
