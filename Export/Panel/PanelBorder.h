#pragma once

#include "Export/Panel/PanelColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The frame of a widget design.
class PanelBorder : public SchemaRecord<PanelBorder>
{
public:
    std::int32_t Size = 0;
    std::int32_t Type = 0; // border style code
    bool Enable = false;
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    // Attributes Size, Type, Enable; element Color.
    void writeBorder(Tree& node) const { write(node); }

    static const XmlSchema<PanelBorder>& schema();
};

} // namespace QZTExport
