#pragma once

#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/ScaleInfo.h"
#include "Model/WidgetDesign.h"

#include <cstdint>
#include <string>
#include <vector>

// The design of a level meter: frame, colouring with its thresholds, bar or
// point display and the scale beside it.
class MeterWidgetInfo : public DesignRecord<MeterWidgetInfo, WidgetDesign, WIDGETTYPE_METER>
{
public:
    Owned<BorderInfo> Border = makeOwned<BorderInfo>();
    bool RoundedCorners = true;
    std::int32_t Gradation = 0;  // GRADIENT, none
    std::int32_t ColorStyle = 0; // COLORSTYLE, single colour
    // Threshold texts are kept as written; the meter does not interpret them.
    std::string ColorThreshold1;
    std::string ColorThreshold2;
    Owned<ColorInfo> On = makeOwned<ColorInfo>();
    Owned<ColorInfo> Off = makeOwned<ColorInfo>();
    std::int32_t Direction = 0; // DIRECTION, 0 degrees
    std::int32_t SlitWidth = 0;
    std::int32_t MeterType = 0;    // METERTYPE, bar
    std::int32_t BarBasePoint = 2; // BARBASEPOINT, min
    Owned<ScaleInfo> Scale = makeOwned<ScaleInfo>();

    std::string getGradation() const;
    std::string getColorStyle() const;
    std::string getDirection() const;
    std::string getMeterType() const;
    std::string getBarBasePoint() const;
    std::string getColorThreshold1() const { return ColorThreshold1; }
    std::string getColorThreshold2() const { return ColorThreshold2; }

    // The scale image.
    std::vector<ImageInfoRef*> imageReferences() const override;

    static const XmlSchema<MeterWidgetInfo>& schema();
};
