#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <cstdint>
#include <string>

// The design of a button that recalls a stored scene or preset.
class RecallButtonWidgetInfo
    : public DesignRecord<RecallButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_RECALLBUTTON>
{
public:
    bool Confirmation = false;
    std::string ConfirmationText;
    std::int32_t IndicatorMode = 0; // INDICATORMODE, press

    std::string getIndicatorMode() const;

    static const XmlSchema<RecallButtonWidgetInfo>& schema();
};
