/*
 * Declares the look that PanelWidget uses for kind 11, created complete with a default frame, two
 * backgrounds and an outline.
 */
#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelShapeOption.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of an input selector: a button without shadow.
class PanelSjInputDesign : public SchemaRecord<PanelSjInputDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 1;
    Owned<PanelBackground> On = makeOwned<PanelBackground>();
    Owned<PanelBackground> Off = makeOwned<PanelBackground>();
    Owned<PanelShapeOption> ShapeOption = makeOwned<PanelShapeOption>();

    // PanelWidget's writeDesignSlot calls this name on whichever design type a slot holds, so
    // renaming it here breaks that template.
    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelSjInputDesign>& schema();
};

} // namespace QZTExport
