#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// The receiving side of a widget's device binding: the address whose value
// the widget shows and how its tip shows it.
class PanelReceiveParam : public SchemaRecord<PanelReceiveParam>
{
public:
    std::string Param;
    std::int32_t TooltipType = 1; // 0 raw, 1 normalized

    // Attribute TooltipType; element Param, also when empty.
    void writeReceiveParam(Tree& node) const { write(node); }

    static const XmlSchema<PanelReceiveParam>& schema();
};

} // namespace QZTExport
