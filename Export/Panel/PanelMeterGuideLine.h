#pragma once

#include "Export/Panel/PanelScaleGuideLine.h"

namespace QZTExport {

// The scale beside a meter; its type through the meter scale type table.
class PanelMeterGuideLine
    : public PanelScaleGuideLine<PanelMeterGuideLine, meterScaleTypeToString, meterScaleTypeFromString>
{
public:
    void writeGuideLine(Tree& node) const { write(node); }
};

} // namespace QZTExport
