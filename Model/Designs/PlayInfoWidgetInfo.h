#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/WidgetDesign.h"

#include <cstdint>
#include <string>
#include <vector>

// The design of the play-information panel of a media player: frame,
// background and the font and colour of its texts.
class PlayInfoWidgetInfo : public DesignRecord<PlayInfoWidgetInfo, WidgetDesign, WIDGETTYPE_PLAYINFO>
{
public:
    Owned<BorderInfo> Border = makeOwned<BorderInfo>();
    std::int32_t CornerRadius = 0;
    std::int32_t Gradation = 0; // GRADIENT, none
    Owned<BackgroundInfo> Background = makeOwned<BackgroundInfo>();
    std::string FontDescription;
    Owned<ColorInfo> TextColor = makeOwned<ColorInfo>();

    std::string getGradation() const;
    std::string getFontDescription() const { return FontDescription; }

    // The image of the background.
    std::vector<ImageInfoRef*> imageReferences() const override;

    static const XmlSchema<PlayInfoWidgetInfo>& schema();
};
