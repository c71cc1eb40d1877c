#pragma once

#include "Export/Panel/PanelColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The older form of a slider's guide line, read from a slider design's
// GuideLine element and turned into a slider guide line: its type is a
// number (0 to 3 kept, anything else 0). Read only.
class PanelGuideLine : public SchemaRecord<PanelGuideLine>
{
public:
    std::int32_t Type = 0;
    std::int32_t Position = 0;
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    static const XmlSchema<PanelGuideLine>& schema();
};

} // namespace QZTExport
