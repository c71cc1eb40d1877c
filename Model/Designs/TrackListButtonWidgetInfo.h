#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <string>

// The design of a button that opens the track list of a player. The
// source-and-programme button and the album art hold and store the same.
class TrackListButtonWidgetInfo
    : public DesignRecord<TrackListButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_TRACKLISTBUTTON>
{
public:
    bool Confirmation = false;
    std::string ConfirmationText;

    static const XmlSchema<TrackListButtonWidgetInfo>& schema();
};
