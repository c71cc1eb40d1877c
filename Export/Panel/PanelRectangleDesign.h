#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelShapeOption.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of a rectangle (a shape or an image): frame, corners, gradation, shadow, background and outline shape.
class PanelRectangleDesign : public SchemaRecord<PanelRectangleDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 0;
    std::int32_t Effect = 0;
    Owned<PanelBackground> Background = makeOwned<PanelBackground>();
    Owned<PanelShapeOption> ShapeOption = makeOwned<PanelShapeOption>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelRectangleDesign>& schema();
};

} // namespace QZTExport
