#pragma once

#include "Export/Panel/PanelColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The editing grid of a page.
class PanelGrid : public SchemaRecord<PanelGrid>
{
public:
    bool Snap = true;
    std::int32_t CellWidth = 20;
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    // Attributes Snap, CellWidth; element Color.
    void writeGrid(Tree& node) const { write(node); }

    static const XmlSchema<PanelGrid>& schema();
};

} // namespace QZTExport
