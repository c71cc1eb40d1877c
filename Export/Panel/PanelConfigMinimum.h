#pragma once

#include "Export/Panel/PanelGlobal.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The reduced configuration of the minimal reader: the format version and
// the controller-wide settings, nothing else. Read only.
class PanelConfigMinimum : public SchemaRecord<PanelConfigMinimum>
{
public:
    std::int32_t Version = 1;
    Owned<PanelGlobal> Global = makeOwned<PanelGlobal>();

    static const XmlSchema<PanelConfigMinimum>& schema();
};

} // namespace QZTExport
