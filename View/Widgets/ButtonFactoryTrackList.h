#pragma once

#include "Model/Designs/TrackListButtonWidgetInfo.h"
#include "View/Widgets/ButtonControlTrackList.h"
#include "View/Widgets/ButtonFactoryListOf.h"

// The factory of the track-list button
// ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON"). The
// source-and-programme button and the album art derive from it: the same
// widget and control under their own type, design record and template.
class ButtonFactoryTrackList : public ButtonFactoryListOf<TrackListButtonWidgetInfo, ButtonControlTrackList>
{
public:
    static ButtonFactoryTrackList& instance();

protected:
    ButtonFactoryTrackList(std::string typeId, int widgetType, std::string templateName);

private:
    ButtonFactoryTrackList();
};
