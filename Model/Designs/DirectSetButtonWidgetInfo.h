#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <array>
#include <cstdint>
#include <string>

// The design of a button that sets fixed values on a press. Entry i of
// PressValue belongs to the widget's parameter i.
class DirectSetButtonWidgetInfo
    : public DesignRecord<DirectSetButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_DIRECTSETBUTTON>
{
public:
    bool ReadOnly = false;
    bool Confirmation = false;
    std::string ConfirmationText;
    std::array<std::string, 16> PressValue;
    std::int32_t IndicatorMode = 0; // INDICATORMODE, press

    static const XmlSchema<DirectSetButtonWidgetInfo>& schema();
};
