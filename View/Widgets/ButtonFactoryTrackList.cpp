/*
 * Two constructors feed ButtonFactoryListOf: the private one fixes the track-list button's own
 * identity, the protected one lets derived factories pass theirs.
 */
#include "View/Widgets/ButtonFactoryTrackList.h"

ButtonFactoryTrackList::ButtonFactoryTrackList()
    : ButtonFactoryTrackList("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON", WIDGETTYPE_TRACKLISTBUTTON,
                             "Track List")
{
}

ButtonFactoryTrackList::ButtonFactoryTrackList(std::string typeId, int widgetType, std::string templateName)
    : ButtonFactoryListOf(std::move(typeId), widgetType, std::move(templateName))
{
}

ButtonFactoryTrackList& ButtonFactoryTrackList::instance()
{
    // Built on the first call, then shared.
    static ButtonFactoryTrackList factory;
    return factory;
}
