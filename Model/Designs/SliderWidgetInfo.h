#pragma once

#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/ImageInfoRef.h"
#include "Model/ScaleInfo.h"
#include "Model/WidgetDesign.h"

#include <cstdint>
#include <string>
#include <vector>

// The design of a slider: its frame and colours, the knob, the scale beside
// it and the value range it maps the parameter onto.
class SliderWidgetInfo : public DesignRecord<SliderWidgetInfo, WidgetDesign, WIDGETTYPE_SLIDER>
{
public:
    bool ReadOnly = false;
    Owned<BorderInfo> Border = makeOwned<BorderInfo>();
    bool RoundedCorners = true;
    std::int32_t Gradation = 0; // GRADIENT, none
    Owned<ColorInfo> On = makeOwned<ColorInfo>();
    Owned<ColorInfo> Off = makeOwned<ColorInfo>();
    std::string LowerBoundValue = defaultLowerBoundValue();
    std::string UpperBoundValue = defaultUpperBoundValue();
    std::int32_t Direction = 0; // DIRECTION, 0 degrees
    std::int32_t SlitWidth = 0;
    std::int32_t KnobStyle = 3; // KNOBSTYLE, ring A
    std::int32_t KnobWidth = 0;
    Owned<ImageInfoRef> KnobImage = makeOwned<ImageInfoRef>();
    Owned<ScaleInfo> Scale = makeOwned<ScaleInfo>();
    bool KnobTooltip = true;
    std::int32_t TooltipType = 1; // QZTPRMTOOLTIPTYPE, normalized
    std::int32_t HomePosition = 0;
    std::int32_t QztLowerValue = 0;
    std::int32_t QztUpperValue = 100;

    // The bound texts a new slider starts with (both empty).
    static std::string defaultLowerBoundValue();
    static std::string defaultUpperBoundValue();

    std::string getGradation() const;
    std::string getDirection() const;
    std::string getKnobStyle() const;
    std::string getTooltipType() const;
    std::string getLowerBoundValue() const { return LowerBoundValue; }
    std::string getUpperBoundValue() const { return UpperBoundValue; }

    // The knob image, then the scale image.
    std::vector<ImageInfoRef*> imageReferences() const override;

    static const XmlSchema<SliderWidgetInfo>& schema();
};
