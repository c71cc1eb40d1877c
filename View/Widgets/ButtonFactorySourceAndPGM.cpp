/*
 * Reuses the track-list button's factory, differing in type id, widget type, template name and
 * design record.
 */
#include "View/Widgets/ButtonFactorySourceAndPGM.h"

ButtonFactorySourceAndPGM::ButtonFactorySourceAndPGM() : ButtonFactoryTrackList("ID_RESSTR_WIDGETTYPE_SOURCEANDPGMBUTTON", WIDGETTYPE_SOURCEANDPGMBUTTON, "SourceAndPGM") {}

ButtonFactorySourceAndPGM& ButtonFactorySourceAndPGM::instance()
{
    static ButtonFactorySourceAndPGM factory;
    return factory;
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactorySourceAndPGM::writeOwnDesign(const DictionaryType&) const
{
    // The passed properties play no part in the new record.
    return std::make_unique<SourceAndPGMButtonWidgetInfo>();
}
