#pragma once

#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelIndicatorOff.h"
#include "Export/Panel/PanelIndicatorOn.h"
#include "Export/Panel/PanelShapeOption.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of an indicator: gradation, shadow, corners, frame, the lit and unlit states and the outline shape. The
// frame is written after the scalar values.
class PanelIndicatorDesign : public SchemaRecord<PanelIndicatorDesign>
{
public:
    std::int32_t Gradation = 0;
    std::int32_t Effect = 0;
    std::int32_t CornerRadius = 10;
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    Owned<PanelIndicatorOn> On = makeOwned<PanelIndicatorOn>();
    Owned<PanelIndicatorOff> Off = makeOwned<PanelIndicatorOff>();
    Owned<PanelShapeOption> ShapeOption = makeOwned<PanelShapeOption>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelIndicatorDesign>& schema();
};

} // namespace QZTExport
