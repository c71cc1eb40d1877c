#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <array>
#include <cstdint>
#include <string>

// The design of a button that switches its parameters between an on and an
// off value. Entry i of each value list belongs to the widget's parameter i.
class OnOffButtonWidgetInfo
    : public DesignRecord<OnOffButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_ONOFFBUTTON>
{
public:
    bool ReadOnly = true;
    bool Confirmation = false;
    std::string ConfirmationText;
    std::array<std::string, 16> OnValue;
    std::array<std::string, 16> OffValue;
    std::int32_t SwitchingMode = 1; // SWITCHINGMODE, alternate

    static const XmlSchema<OnOffButtonWidgetInfo>& schema();
};
