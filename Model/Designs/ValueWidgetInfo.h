#pragma once

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Designs/OutlinedDesign.h"

#include <cstdint>
#include <string>
#include <vector>

// The design of a value display: an outline with a background, and the
// parameter's value drawn as text, raw or normalised.
class ValueWidgetInfo : public DesignRecord<ValueWidgetInfo, OutlinedDesign, WIDGETTYPE_VALUE>
{
public:
    Owned<BackgroundInfo> BackgroundColor = makeOwned<BackgroundInfo>();
    std::string FontDescription;
    bool TextVisible = true;
    Owned<ColorInfo> TextColor = makeOwned<ColorInfo>();
    std::int32_t VerticalAlignment = 0;   // VALIGNMENT, center
    std::int32_t HorizontalAlignment = 1; // HALIGNMENT, center
    std::int32_t Direction = 0;           // DIRECTION, 0 degrees
    std::int32_t HomePosition = 0;
    std::int32_t DisplayType = 0; // QZTWIDGETPRMDISPLAYTYPE, raw

    std::string getVerticalAlignment() const;
    std::string getHorizontalAlignment() const;
    std::string getDirection() const;
    std::string getDisplayType() const;
    std::string getFontDescription() const { return FontDescription; }

    // The image of the background.
    std::vector<ImageInfoRef*> imageReferences() const override;

    static const XmlSchema<ValueWidgetInfo>& schema();
};
