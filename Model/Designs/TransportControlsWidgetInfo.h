#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/WidgetDesign.h"

#include <cstdint>
#include <string>
#include <vector>

// The design of a media player's transport controls: background, the colour
// of the transport buttons, and the frame.
class TransportControlsWidgetInfo
    : public DesignRecord<TransportControlsWidgetInfo, WidgetDesign, WIDGETTYPE_TRANSPORT>
{
public:
    Owned<BackgroundInfo> Background = makeOwned<BackgroundInfo>();
    Owned<ColorInfo> Buttons = makeOwned<ColorInfo>();
    Owned<BorderInfo> Border = makeOwned<BorderInfo>();
    std::int32_t CornerRadius = 0;
    std::int32_t Gradation = 0; // GRADIENT, none

    std::string getGradation() const;

    // The image of the background.
    std::vector<ImageInfoRef*> imageReferences() const override;

    static const XmlSchema<TransportControlsWidgetInfo>& schema();
};
