/*
 * Gives the track-list factory the album art's type id and widget type, and makes writeOwnDesign
 * create an AlbumArtWidgetInfo record.
 */
#include "View/Widgets/ButtonFactoryAlbumArt.h"

ButtonFactoryAlbumArt::ButtonFactoryAlbumArt() : ButtonFactoryTrackList("ID_RESSTR_WIDGETTYPE_ALBUMART", WIDGETTYPE_ALBUMART, "Album Art") {}

ButtonFactoryAlbumArt& ButtonFactoryAlbumArt::instance()
{
    static ButtonFactoryAlbumArt factory;
    return factory;
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactoryAlbumArt::writeOwnDesign(const DictionaryType&) const
{
    return std::make_unique<AlbumArtWidgetInfo>();
}
