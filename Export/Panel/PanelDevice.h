#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// A device the controller's widgets are bound to.
class PanelDevice : public SchemaRecord<PanelDevice>
{
public:
    std::uint32_t DevId = 0;
    std::int32_t Model = -1; // model number; read, never written
    std::string ModelName;
    std::string FriendlyName;
    std::string Config;
    std::uint32_t RcslUnitId = 0;

    // Attributes DevId and, when not 0, RcslUnitId; elements ModelName,
    // FriendlyName, Config.
    void writeDevice(Tree& node) const { write(node); }

    static const XmlSchema<PanelDevice>& schema();
};

} // namespace QZTExport
