#pragma once

#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/WidgetDesign.h"

#include <cstdint>
#include <string>

// The design of a rotary dial: its look, the arc it turns through, its grip
// and band colours, and the value range it maps the parameter onto.
class DialWidgetInfo : public DesignRecord<DialWidgetInfo, WidgetDesign, WIDGETTYPE_DIAL>
{
public:
    std::int32_t DialType = 2; // DIALTYPE, type C
    bool ReadOnly = false;
    Owned<BorderInfo> Border = makeOwned<BorderInfo>();
    std::string BaseValue = defaultBaseValue();
    std::string LowerBoundValue = defaultLowerBoundValue();
    std::string UpperBoundValue = defaultUpperBoundValue();
    std::int32_t StartAngle = 0;
    std::int32_t EndAngle = 300;
    std::int32_t Gradation = 0; // GRADIENT, none
    Owned<ColorInfo> KnobColor = makeOwned<ColorInfo>();
    std::int32_t GripShape = 2; // GRIPSHAPE, circle
    std::int32_t GripSize = 10;
    Owned<ColorInfo> GripColor = makeOwned<ColorInfo>();
    Owned<ColorInfo> BandOnColor = makeOwned<ColorInfo>();
    Owned<ColorInfo> BandOffColor = makeOwned<ColorInfo>();

    // The base and bound texts a new dial starts with (all empty).
    static std::string defaultBaseValue();
    static std::string defaultLowerBoundValue();
    static std::string defaultUpperBoundValue();

    std::string getDialType() const;
    std::string getGradation() const;
    std::string getGripShape() const;
    std::string getBaseValue() const { return BaseValue; }
    std::string getLowerBoundValue() const { return LowerBoundValue; }
    std::string getUpperBoundValue() const { return UpperBoundValue; }

    static const XmlSchema<DialWidgetInfo>& schema();
};
