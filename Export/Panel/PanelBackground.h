#pragma once

#include "Export/Panel/PanelColor.h"
#include "Export/Panel/PanelImageRef.h"
#include "Model/SchemaRecord.h"

namespace QZTExport {

// A colour with an optional image: a page background, and the On, Off and
// Background of the button-like and panel designs.
class PanelBackground : public SchemaRecord<PanelBackground>
{
public:
    Owned<PanelColor> Color = makeOwned<PanelColor>(255, 255, 255, 255);
    Owned<PanelImageRef> Image = makeOwned<PanelImageRef>();

    // Elements Color and Image; no attributes.
    void writeBackground(Tree& node) const { write(node); }

    static const XmlSchema<PanelBackground>& schema();
};

} // namespace QZTExport
