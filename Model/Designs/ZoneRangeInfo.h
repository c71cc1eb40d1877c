#pragma once

#include "Model/Designs/IndicationThresholdInfo.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The condition on the parameter value under which a zone applies. The value
// type chooses the fields that state it: the two thresholds ("Input"), the
// selected list item ("List") or none. The unused fields stay in memory and
// are copied, but only the used ones are written.
class ZoneRangeInfo : public SchemaRecord<ZoneRangeInfo>
{
public:
    std::int32_t ZoneRangeId = -1;
    std::int32_t ValueType = 0; // ZONERANGEVALUETYPE, "None"
    Owned<IndicationThresholdInfo> Upper = makeOwned<IndicationThresholdInfo>();
    Owned<IndicationThresholdInfo> Lower = makeOwned<IndicationThresholdInfo>();
    std::string SelectedItem;
    std::int32_t QztThreshold = 0;

    static const XmlSchema<ZoneRangeInfo>& schema();
};
