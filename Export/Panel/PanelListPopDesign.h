#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelShapeOption.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of a list pop-up button (a track list): the same fields as a button.
class PanelListPopDesign : public SchemaRecord<PanelListPopDesign>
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

    static const XmlSchema<PanelListPopDesign>& schema();
};

} // namespace QZTExport
