#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QZTExport {

// An event after which the tablet app redraws some pages.
class PanelRedrawEvent : public SchemaRecord<PanelRedrawEvent>
{
public:
    std::string Type;
    std::int32_t RedrawEventId = 0;
    std::vector<std::int32_t> PageId;
    std::int32_t DefaultPageId = -1;

    // Attributes Type, RedrawEventId; one PageId element per page, then
    // DefaultPageId.
    void writeRedrawEvent(Tree& node) const { write(node); }

    static const XmlSchema<PanelRedrawEvent>& schema();
};

} // namespace QZTExport
