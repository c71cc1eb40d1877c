/*
 * Builds its item table once, on the first call, purely from the track-list design's items.
 */
#include "Model/Designs/AlbumArtWidgetInfo.h"

const XmlSchema<AlbumArtWidgetInfo>& AlbumArtWidgetInfo::schema()
{
    static const XmlSchema<AlbumArtWidgetInfo> schema =
        XmlSchema<AlbumArtWidgetInfo>().include(TrackListButtonWidgetInfo::schema());
    return schema;
}
