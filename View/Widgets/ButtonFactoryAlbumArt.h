#pragma once

#include "Model/Designs/AlbumArtWidgetInfo.h"
#include "View/Widgets/ButtonFactoryTrackList.h"

// The factory of the album art ("ID_RESSTR_WIDGETTYPE_ALBUMART"): a track-list button under its own type.
class ButtonFactoryAlbumArt : public ButtonFactoryTrackList
{
public:
    static ButtonFactoryAlbumArt& instance();

protected:
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;

private:
    ButtonFactoryAlbumArt();
};
