#pragma once

#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

// The design of a line edit: the value display's design, plus a read-only
// switch that stops the user from editing the value.
class LineEditWidgetInfo : public DesignRecord<LineEditWidgetInfo, ValueWidgetInfo, WIDGETTYPE_LINEEDIT>
{
public:
    bool ReadOnly = false;

    // ReadOnly first, then the value design's items.
    static const XmlSchema<LineEditWidgetInfo>& schema();
};
