#pragma once

#include "Export/Panel/PanelColor.h"
#include "Export/Panel/PanelImageRef.h"
#include "Export/Panel/PanelOffSlit.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The slit of a meter or slider: width, the colour up to the value, the off
// part beyond it, an image and the meter's colouring.
class PanelSlit : public SchemaRecord<PanelSlit>
{
public:
    std::int32_t Width = 10;
    Owned<PanelColor> Color = makeOwned<PanelColor>();
    Owned<PanelOffSlit> Off = makeOwned<PanelOffSlit>();
    Owned<PanelImageRef> Image = makeOwned<PanelImageRef>();
    std::int32_t MeterSlitType = 0; // meter slit type table code

    // Attribute Width; elements MeterSlitType (table text), Color, Off, Image.
    void writeSlit(Tree& node) const { write(node); }

    static const XmlSchema<PanelSlit>& schema();
};

} // namespace QZTExport
