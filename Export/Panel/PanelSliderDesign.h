#pragma once

#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelKnob.h"
#include "Export/Panel/PanelSliderGuideLine.h"
#include "Export/Panel/PanelSlit.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of a slider: gradation, value tip, orientation, slit corners, frame, slit, knob and scale. The frame is
// written after the scalar values; reading also takes the older GuideLine form of the scale.
class PanelSliderDesign : public SchemaRecord<PanelSliderDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t Gradation = 0;
    bool Tooltip = false;
    std::int32_t Direction = 0;
    bool RoundedCorner = false;
    Owned<PanelSlit> Slit = makeOwned<PanelSlit>();
    Owned<PanelKnob> Knob = makeOwned<PanelKnob>();
    Owned<PanelSliderGuideLine> SliderGuideLine = makeOwned<PanelSliderGuideLine>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelSliderDesign>& schema();
};

} // namespace QZTExport
