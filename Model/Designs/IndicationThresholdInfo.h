#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// One bound of a zone range: a threshold text, which the indicator widget
// interprets, and the comparison made with it.
class IndicationThresholdInfo : public SchemaRecord<IndicationThresholdInfo>
{
public:
    std::string Threshold;
    std::int32_t Logic = 0; // INDICATORLOGIC, equal to threshold A

    static const XmlSchema<IndicationThresholdInfo>& schema();
};
