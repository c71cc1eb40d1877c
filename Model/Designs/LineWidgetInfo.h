#pragma once

#include "Model/ColorInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/WidgetDesign.h"

#include <cstdint>

// The design of a straight line: its two end points (in the widget's own
// coordinates), pen style, colour and width.
class LineWidgetInfo : public DesignRecord<LineWidgetInfo, WidgetDesign, WIDGETTYPE_LINE>
{
public:
    struct Point
    {
        std::int32_t X = 0;
        std::int32_t Y = 0;
    };

    Point StartPoint;
    Point EndPoint;
    std::int32_t Style = 0; // LINESTYLE, solid line
    Owned<ColorInfo> Color = makeOwned<ColorInfo>();
    std::int32_t Width = 1;

    static const XmlSchema<LineWidgetInfo>& schema();
};
