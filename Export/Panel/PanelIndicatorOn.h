#pragma once

#include "Export/Panel/PanelColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The lit state of an indicator design: its colour and lit style.
class PanelIndicatorOn : public SchemaRecord<PanelIndicatorOn>
{
public:
    Owned<PanelColor> Color = makeOwned<PanelColor>();
    std::int32_t IndicatorOnType = 0; // indicator-on type table code

    // Elements IndicatorOnType (table text), Color.
    void writeIndicatorOn(Tree& node) const { write(node); }

    static const XmlSchema<PanelIndicatorOn>& schema();
};

} // namespace QZTExport
