#pragma once

#include "Model/Designs/TrackListButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

// The design of a source-and-programme button: the track-list design under
// its own widget type.
class SourceAndPGMButtonWidgetInfo
    : public DesignRecord<SourceAndPGMButtonWidgetInfo, TrackListButtonWidgetInfo, WIDGETTYPE_SOURCEANDPGMBUTTON>
{
public:
    static const XmlSchema<SourceAndPGMButtonWidgetInfo>& schema();
};
