#pragma once

#include "Model/Designs/SourceAndPGMButtonWidgetInfo.h"
#include "View/Widgets/ButtonFactoryTrackList.h"

// The factory of the source-and-programme button ("ID_RESSTR_WIDGETTYPE_SOURCEANDPGMBUTTON"): a track-list button under its own type.
class ButtonFactorySourceAndPGM : public ButtonFactoryTrackList
{
public:
    static ButtonFactorySourceAndPGM& instance();

protected:
    std::unique_ptr<BaseButtonWidgetInfo> writeOwnDesign(const DictionaryType& properties) const override;

private:
    ButtonFactorySourceAndPGM();
};
