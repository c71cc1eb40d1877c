#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace QZTExport {

// What a direct-play button plays: a song or folder of a player's card, how
// and at which interval.
class PanelParamSdOneshot : public SchemaRecord<PanelParamSdOneshot>
{
public:
    std::string SdOneshotTargetName;
    std::int32_t SdOneshotTargetAttributeType = 0; // 0 one song, 1 folder
    std::int32_t SdOneshotPlayMode = 0;
    bool SdOneshotTopPlay = false;
    std::int32_t SdOneshotIntervalMilliSec = 3000;

    // Attributes SdOneshotTargetAttributeType, SdOneshotPlayMode,
    // SdOneshotTopPlay, SdOneshotIntervalMilliSec; element SdOneshotTargetName.
    void writeParam(Tree& node) const { write(node); }

    static const XmlSchema<PanelParamSdOneshot>& schema();
};

} // namespace QZTExport
