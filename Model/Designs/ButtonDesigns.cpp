/*
 * Turns a widget type number into a new design record of the matching button class. Each case
 * default-constructs its record, so the fields start from their member initialisers, and the
 * caller becomes the owner. A new button type needs both its include and a case here, or it ends
 * in the null result.
 */
#include "Model/Designs/AlbumArtWidgetInfo.h"
#include "Model/Designs/ContactListButtonWidgetInfo.h"
#include "Model/Designs/DesignCatalogue.h"
#include "Model/Designs/DialerButtonWidgetInfo.h"
#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Designs/DirectSetButtonWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/RecentListButtonWidgetInfo.h"
#include "Model/Designs/SourceAndPGMButtonWidgetInfo.h"
#include "Model/Designs/TrackListButtonWidgetInfo.h"

std::unique_ptr<WidgetDesign> createButtonDesign(int widgetType)
{
    switch (widgetType) {
    case WIDGETTYPE_ONOFFBUTTON:
        return std::make_unique<OnOffButtonWidgetInfo>();
    case WIDGETTYPE_DIRECTSETBUTTON:
        return std::make_unique<DirectSetButtonWidgetInfo>();
    case WIDGETTYPE_PAGECONTROLBUTTON:
        return std::make_unique<PageControlButtonWidgetInfo>();
    case WIDGETTYPE_RECALLBUTTON:
        return std::make_unique<RecallButtonWidgetInfo>();
    case WIDGETTYPE_DIRECTPLAYBUTTON:
        return std::make_unique<DirectPlayButtonWidgetInfo>();
    case WIDGETTYPE_INCDECBUTTON:
        return std::make_unique<IncDecButtonWidgetInfo>();
    case WIDGETTYPE_TRACKLISTBUTTON:
        return std::make_unique<TrackListButtonWidgetInfo>();
    case WIDGETTYPE_CONTACTLISTBUTTON:
        return std::make_unique<ContactListButtonWidgetInfo>();
    case WIDGETTYPE_RECENTLISTBUTTON:
        return std::make_unique<RecentListButtonWidgetInfo>();
    // This is the phone dial pad button; WIDGETTYPE_DIAL, the rotary dial, has no case here and
    // yields null.
    case WIDGETTYPE_DIALER:
        return std::make_unique<DialerButtonWidgetInfo>();
    case WIDGETTYPE_SOURCEANDPGMBUTTON:
        return std::make_unique<SourceAndPGMButtonWidgetInfo>();
    // The album-art class shares the track-list fields but declares its own widget type, so it
    // needs a separate case rather than sharing that of WIDGETTYPE_TRACKLISTBUTTON.
    case WIDGETTYPE_ALBUMART:
        return std::make_unique<AlbumArtWidgetInfo>();
    default:
        return nullptr;
    }
}
