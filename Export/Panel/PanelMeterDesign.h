#pragma once

#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelMeterGuideLine.h"
#include "Export/Panel/PanelSlit.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of a level meter: gradation, orientation, slit corners, frame, slit and scale. The frame is written after
// the scalar values.
class PanelMeterDesign : public SchemaRecord<PanelMeterDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t Gradation = 0;
    std::int32_t Direction = 0;
    bool RoundedCorner = false;
    Owned<PanelSlit> Slit = makeOwned<PanelSlit>();
    Owned<PanelMeterGuideLine> MeterGuideLine = makeOwned<PanelMeterGuideLine>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelMeterDesign>& schema();
};

} // namespace QZTExport
