#pragma once

#include "Export/Panel/PanelColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// The font of a widget text in the tablet app's terms: point size, family
// and face name, and the text colour.
class PanelFont : public SchemaRecord<PanelFont>
{
public:
    std::int32_t Size = 20;
    std::string FontFamily;
    std::string FontName;
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    // Attribute Size; elements FontFamily, FontName, Color.
    void writeFont(Tree& node) const { write(node); }

    static const XmlSchema<PanelFont>& schema();
};

} // namespace QZTExport
