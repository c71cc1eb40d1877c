#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelShapeOption.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of a button-like widget: frame, corners, gradation, shadow, the on and off faces and the outline shape.
class PanelButtonDesign : public SchemaRecord<PanelButtonDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 1;
    std::int32_t Effect = 0;
    Owned<PanelBackground> On = makeOwned<PanelBackground>();
    Owned<PanelBackground> Off = makeOwned<PanelBackground>();
    Owned<PanelShapeOption> ShapeOption = makeOwned<PanelShapeOption>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelButtonDesign>& schema();
};

} // namespace QZTExport
