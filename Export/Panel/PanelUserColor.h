#pragma once

#include "Export/Panel/PanelColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// A colour the designer saved under an id.
class PanelUserColor : public SchemaRecord<PanelUserColor>
{
public:
    std::int32_t UserColorId = 0;
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    // Attribute UserColorId; element Color.
    void writeUserColor(Tree& node) const { write(node); }

    static const XmlSchema<PanelUserColor>& schema();
};

} // namespace QZTExport
