#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The knob of a slider.
class PanelKnob : public SchemaRecord<PanelKnob>
{
public:
    std::int32_t Width = 10;
    std::int32_t Type = 0; // knob style code

    // Attributes Width, Type.
    void writeKnob(Tree& node) const { write(node); }

    static const XmlSchema<PanelKnob>& schema();
};

} // namespace QZTExport
