#pragma once

#include "Model/BorderInfo.h"
#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Designs/OutlinedDesign.h"

#include <cstdint>
#include <string>

// The design of a system monitor (and, through VellmarWidgetInfo, of a
// tile): outline, frame, and the font, colour and placement of its texts.
// It has no background or caption of its own.
class SystemMonitorWidgetInfo
    : public DesignRecord<SystemMonitorWidgetInfo, OutlinedDesign, WIDGETTYPE_SYSTEMMONITOR>
{
public:
    std::string FontDescription;
    Owned<ColorInfo> TextColor = makeOwned<ColorInfo>();
    std::int32_t VerticalAlignment = 0;   // VALIGNMENT, center
    std::int32_t HorizontalAlignment = 1; // HALIGNMENT, center
    std::int32_t Direction = 0;           // DIRECTION, 0 degrees
    std::int32_t Effect = 0;              // EFFECT, none

    static const XmlSchema<SystemMonitorWidgetInfo>& schema();
};
