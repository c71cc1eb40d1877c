#pragma once

#include "Export/Panel/PanelScaleGuideLine.h"

#include <memory>

namespace QZTExport {

// The scale beside a slider; its type through the slider scale type table.
class PanelSliderGuideLine
    : public PanelScaleGuideLine<PanelSliderGuideLine, sliderScaleTypeToString, sliderScaleTypeFromString>
{
public:
    void writeGuideLine(Tree& node) const { write(node); }
    // Replaces the colour; the one held before is destroyed.
    void setColor(std::unique_ptr<PanelColor> color) { Color.reset(std::move(color)); }
};

} // namespace QZTExport
