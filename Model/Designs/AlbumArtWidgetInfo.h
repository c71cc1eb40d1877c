#pragma once

#include "Model/Designs/TrackListButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

// The design of an album-art widget: the track-list design under its own
// widget type.
class AlbumArtWidgetInfo : public DesignRecord<AlbumArtWidgetInfo, TrackListButtonWidgetInfo, WIDGETTYPE_ALBUMART>
{
public:
    static const XmlSchema<AlbumArtWidgetInfo>& schema();
};
